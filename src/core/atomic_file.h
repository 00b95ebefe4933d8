#pragma once
// Whole-file writes that a reader never sees half done.
#include <QByteArray>
#include <QString>

// Makes the parent folder, writes the bytes beside the target and renames them over it. False when
// any step fails; the old file (if any) then stays as it was.
bool write_file_atomically(const QString& path, const QByteArray& bytes);
