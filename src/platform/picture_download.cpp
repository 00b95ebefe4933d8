#include "platform/picture_download.h"

#include "platform/http_client.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

bool download_picture(const QString& url, const QString& local_path) {
    const QByteArray bytes = http_get(url);
    if (bytes.isEmpty() || !QImage().loadFromData(bytes))
        return false;
    QDir().mkpath(QFileInfo(local_path).absolutePath());
    // QSaveFile writes beside the target and renames, so a reader never sees half a picture.
    QSaveFile file(local_path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
