#pragma once
// Names that become file names, locally or on the photo server.
#include <QString>

// One plain file name: not empty, no "/", "\", "..", nor control characters.
bool is_plain_file_name(const QString& name);
