/*
 * Replaces or removes whole files so that the result lasts through a power cut. Both functions end
 * in sync_folder_of, since a rename or removal is an entry in the folder, not in the file.
 */
#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool sync_folder_of(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
} // namespace

bool write_file_atomically(const QString& path, const QByteArray& bytes, FileAccess access) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the first byte is written, so the contents are never on disk under wider
    // permissions.
    if (access == FileAccess::owner_only)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // flush hands Qt's buffer to the system and fsync puts it on disk; both must come before the
    // rename in commit, or the name could point at missing data.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && sync_folder_of(path);
}

bool remove_file_durably(const QString& path) {
    if (!QFile::exists(path))
        return true;
    return QFile::remove(path) && sync_folder_of(path);
}
