#pragma once
// Whole-file writes that survive the program or the machine dying at any moment: a reader finds the
// old file or the new one, never half of it.
#include <QByteArray>
#include <QString>

enum class FileAccess { usual, owner_only };

// Makes the parent folder, writes the bytes beside the target, flushes them to disk, renames them over
// it and flushes the folder so the rename itself is kept. False when any step fails; the old file (if
// any) then stays as it was.
bool write_file_atomically(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::usual);
// Removes the file (true when there is none) and flushes the folder.
bool remove_file_durably(const QString& path);
