#include "core/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QByteArray environment_name(const QString& key) {
    QByteArray name = "QELMAR_";
    for (QChar c : key.toUpper())
        name += (c.isLetterOrNumber() && c.unicode() < 128) ? char(c.unicode()) : '_';
    return name;
}

QString settings_file_path() {
    const QByteArray path = qgetenv("QELMAR_CONFIG");
    if (!path.isEmpty())
        return QString::fromLocal8Bit(path);
    return QDir::homePath() + QStringLiteral("/.config/qelmar/qelmar.conf");
}
} // namespace

QString setting(const QString& key, const QString& default_value) {
    const QByteArray name = environment_name(key);
    if (qEnvironmentVariableIsSet(name.constData()))
        return qEnvironmentVariable(name.constData());
    QSettings file(settings_file_path(), QSettings::IniFormat);
    return file.value(key, default_value).toString();
}

int setting_int(const QString& key, int default_value) {
    bool ok = false;
    const int value = setting(key, QString::number(default_value)).toInt(&ok);
    return ok ? value : default_value;
}
