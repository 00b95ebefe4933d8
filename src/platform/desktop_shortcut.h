#pragma once
// The program's launcher on the user's desktop: a desktop entry "Qelmar管理系统.desktop".
#include <QString>

// The desktop entry's text for a program file.
QString desktop_entry_text(const QString& program_path);
// Writes (or refreshes) the entry for the running program. False, and nothing made, when the user has
// no desktop folder or the file cannot be written.
bool create_desktop_shortcut();
