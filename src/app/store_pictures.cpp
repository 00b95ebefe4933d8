#include "app/store_pictures.h"

#include "core/settings.h"
#include "data/local_files.h"
#include "platform/ftp_client.h"
#include "platform/picture_download.h"

#include <QFile>
#include <QList>
#include <QThread>
#include <QUrl>
#include <utility>

namespace {
const QString kLogoSuffix = QStringLiteral("logo.jpg");
const QString kQrSuffix = QStringLiteral("erweima.jpg");

QString local_picture(const QString& account, const QString& suffix) {
    return is_valid_remote_name(account) ? member_photo_folder() + u'/' + account + suffix : QString();
}

QString picture_url(const QString& account, const QString& suffix) {
    return setting(QStringLiteral("photo/http_base"), QStringLiteral("http://127.0.0.1"))
        + QStringLiteral("/lpra/images/upload/kehuziliao/") + QString::fromLatin1(QUrl::toPercentEncoding(account))
        + suffix;
}

using Fetch = std::pair<QString, QString>; // url, local file
} // namespace

QString store_logo_path(const QString& account) { return local_picture(account, kLogoSuffix); }
QString store_qr_path(const QString& account) { return local_picture(account, kQrSuffix); }

QThread* refresh_store_pictures(const QString& account, bool has_logo, bool has_qr) {
    if (!is_valid_remote_name(account))
        return nullptr;
    if (!has_logo && !has_qr) {
        QFile::remove(store_logo_path(account));
        QFile::remove(store_qr_path(account));
        return nullptr;
    }
    // The addresses are worked out here; the thread only fetches and writes the two files.
    QList<Fetch> fetches;
    if (has_logo)
        fetches.append({picture_url(account, kLogoSuffix), store_logo_path(account)});
    if (has_qr)
        fetches.append({picture_url(account, kQrSuffix), store_qr_path(account)});
    QThread* thread = QThread::create([fetches] {
        for (const Fetch& fetch : fetches)
            download_picture(fetch.first, fetch.second);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}
