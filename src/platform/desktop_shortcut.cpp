#include "platform/desktop_shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kProgramName = QStringLiteral("Qelmar管理系统");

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
    QSaveFile file(QDir(desktop).filePath(kProgramName + QStringLiteral(".desktop")));
    const QByteArray text = desktop_entry_text(QCoreApplication::applicationFilePath()).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    // Desktops start only entries that the user may run.
    return QFile::setPermissions(file.fileName(), QFile::permissions(file.fileName()) | QFile::ExeOwner);
}
