/*
 * Decodes the fetched bytes only as a test: the file gets them as they came, not a re-encoded
 * image.
 */
#include "platform/picture_download.h"

#include "core/atomic_file.h"
#include "core/http_client.h"

#include <QImage>

bool download_picture(const QString& url, const QString& local_path) {
    const QByteArray bytes = http_get(url);
    if (bytes.isEmpty() || !QImage().loadFromData(bytes))
        return false;
    // A reader never sees half a picture.
    return write_file_atomically(local_path, bytes);
}
