#include "app/store_pictures.h"

#include "core/file_names.h"
#include "core/settings.h"
#include "data/local_files.h"
#include "platform/ftp_client.h"
#include "platform/picture_download.h"

#include <QFile>
#include <QList>
#include <QThread>
#include <QUrl>
#include <utility>

QString picture_server_url(const QString& file_name) {
    return setting(QStringLiteral("photo/http_base"), QStringLiteral("http://127.0.0.1"))
        + QStringLiteral("/lpra/images/upload/kehuziliao/") + file_name;
}

namespace {
QString picture_url(const QString& account, const QString& suffix) {
    return picture_server_url(QString::fromLatin1(QUrl::toPercentEncoding(account)) + suffix);
}

using Fetch = std::pair<QString, QString>; // url, local file
} // namespace

QThread* refresh_store_pictures(const QString& account, bool has_logo, bool has_qr) {
    if (!is_plain_file_name(account))
        return nullptr;
    if (!has_logo && !has_qr) {
        QFile::remove(store_logo_path(account));
        QFile::remove(store_qr_path(account));
        return nullptr;
    }
    // The addresses are worked out here; the thread only fetches and writes the two files.
    QList<Fetch> fetches;
    if (has_logo)
        fetches.append({picture_url(account, kStoreLogoSuffix), store_logo_path(account)});
    if (has_qr)
        fetches.append({picture_url(account, kStoreQrSuffix), store_qr_path(account)});
    QThread* thread = QThread::create([fetches] {
        for (const Fetch& fetch : fetches)
            download_picture(fetch.first, fetch.second);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}
