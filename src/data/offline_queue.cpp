#include "data/offline_queue.h"

#include "core/gbk_text.h"
#include "data/local_files.h"
#include "data/request_filter.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool read_queue_bytes(QByteArray* bytes) {
    QFile file(offline_queue_path());
    if (!file.exists()) {
        bytes->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFile::NoError;
}

void sync_folder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Written beside the queue, flushed to disk and renamed over it: a crash leaves the old queue or the
// new one, never half an entry.
bool replace_queue_bytes(const QByteArray& bytes) {
    QSaveFile file(offline_queue_path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    sync_folder(QFileInfo(offline_queue_path()).absolutePath());
    return true;
}

QByteArray encode_entries(const QStringList& texts) {
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += to_gbk(text) + offline_queue_separator();
    return bytes;
}
} // namespace

QString offline_queue_path() { return data_folder() + QStringLiteral("/cutting.dll"); }

QByteArray offline_queue_separator() { return to_gbk(QStringLiteral("\r\n@#￥")); }

bool queue_offline_requests(const QStringList& texts) {
    for (const QString& text : texts)
        if (!filter_request_keywords(text))
            return false;
    if (texts.isEmpty())
        return true;
    QByteArray bytes;
    if (!read_queue_bytes(&bytes))
        return false;
    // A cut-short last entry is closed first, so it stays apart from the new ones.
    if (!bytes.isEmpty() && !bytes.endsWith(offline_queue_separator()))
        bytes += offline_queue_separator();
    return replace_queue_bytes(bytes + encode_entries(texts));
}

QStringList read_offline_queue() {
    QByteArray bytes;
    if (!read_queue_bytes(&bytes))
        qWarning() << "offline queue unreadable:" << offline_queue_path();
    const QByteArray separator = offline_queue_separator();
    QStringList entries;
    qsizetype start = 0;
    for (qsizetype end; (end = bytes.indexOf(separator, start)) >= 0; start = end + separator.size())
        entries << from_gbk(bytes.mid(start, end - start));
    if (start < bytes.size()) {
        qWarning() << "offline queue ends without a separator:" << offline_queue_path();
        entries << from_gbk(bytes.mid(start));
    }
    return entries;
}

bool write_offline_queue(const QStringList& entries) {
    if (entries.isEmpty())
        return !QFile::exists(offline_queue_path()) || QFile::remove(offline_queue_path());
    return replace_queue_bytes(encode_entries(entries));
}
