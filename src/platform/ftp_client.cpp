#include "platform/ftp_client.h"

#include "core/gbk_text.h"
#include "core/settings.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace {
const QByteArray photo_folder = "/upload/kehuziliao";

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CommandList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

struct Upload {
    QByteArray bytes;
    qsizetype sent = 0;
};

size_t read_upload(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    const size_t length = std::min(size * count, size_t(upload->bytes.size() - upload->sent));
    std::memcpy(buffer, upload->bytes.constData() + upload->sent, length);
    upload->sent += qsizetype(length);
    return length;
}

QByteArray server_root() {
    const QUrl configured(setting(QStringLiteral("photo/ftp_url"), QStringLiteral("ftp://127.0.0.1:21/")));
    QUrl root;
    root.setScheme(QStringLiteral("ftp"));
    root.setHost(configured.host());
    root.setPort(configured.port(21));
    return root.toEncoded() + '/';
}

FtpResult failure(const QString& error) {
    qWarning("photo server: %s", qUtf8Printable(error));
    return {false, error};
}

// Logs in, changes to the picture folder and runs the given commands, then, with an upload, stores
// it under the remote name.
FtpResult run_session(const QString& remote_name, const QList<QByteArray>& commands, Upload* upload) {
    if (!is_plain_file_name(remote_name))
        return failure(QStringLiteral("remote name refused: ") + remote_name);
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return failure(QStringLiteral("libcurl could not start"));
    curl_slist* list = curl_slist_append(nullptr, "CWD " + photo_folder);
    for (const QByteArray& command : commands)
        list = curl_slist_append(list, command.constData());
    const CommandList quote(list, curl_slist_free_all);
    const QByteArray user = to_gbk(setting(QStringLiteral("photo/ftp_user")));
    const QByteArray password = to_gbk(setting(QStringLiteral("photo/ftp_password")));
    const QByteArray url = server_root() + (upload ? QUrl::toPercentEncoding(to_gbk(remote_name)) : QByteArray());
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     long(setting_int(QStringLiteral("photo/ftp_connect_timeout_ms"), 10000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(setting_int(QStringLiteral("photo/ftp_timeout_ms"), 30000)));
    if (upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, read_upload);
        curl_easy_setopt(c, CURLOPT_READDATA, upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->bytes.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK)
        return failure(QString::fromUtf8(error[0] ? error : curl_easy_strerror(result)));
    return {true, {}};
}
} // namespace


FtpResult ftp_upload_bytes(const QByteArray& bytes, const QString& remote_name) {
    Upload upload{bytes};
    return run_session(remote_name, {}, &upload);
}

FtpResult ftp_upload_file(const QString& local_path, const QString& remote_name) {
    QFile file(local_path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read ") + local_path);
    return ftp_upload_bytes(file.readAll(), remote_name);
}

FtpResult ftp_delete_file(const QString& remote_name) {
    return run_session(remote_name, {"DELE " + to_gbk(remote_name)}, nullptr);
}
