#include "platform/desktop_shortcut.h"

#include "core/atomic_file.h"
#include "core/program_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// An Exec argument in double quotes, with the characters the desktop entry format reserves escaped.
QString quoted_argument(const QString& text) {
    QString quoted;
    for (QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The entry's value itself unescapes backslashes once more; "%" would start a field code.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("%"), QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}
} // namespace

QString desktop_entry_text(const QString& program_path) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + kProgramName + QStringLiteral("\nExec=")
        + quoted_argument(program_path) + QStringLiteral("\nTerminal=false\n");
}

bool create_desktop_shortcut() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir(desktop).exists())
        return false;
    const QString path = QDir(desktop).filePath(kProgramName + QStringLiteral(".desktop"));
    if (!write_file_atomically(path, desktop_entry_text(QCoreApplication::applicationFilePath()).toUtf8()))
        return false;
    // Desktops start only entries that the user may run.
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}
