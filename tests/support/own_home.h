#pragma once
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// HOME and XDG_CONFIG_HOME point into a folder of the test's own for its length, so that the
// desktop folder is `home()/Desktop` and there only when the test makes it.
class OwnHome {
public:
    OwnHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", folder_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    ~OwnHome() {
        qputenv("HOME", home_);
        if (config_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    QString home() const { return folder_.path(); }
    QString desktop() const { return folder_.filePath(QStringLiteral("Desktop")); }
    bool make_desktop() const { return QDir().mkpath(desktop()); }

private:
    QTemporaryDir folder_;
    QByteArray home_, config_;
};
