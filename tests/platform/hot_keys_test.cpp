// The hot keys' grab on a real X11 display of the test's own (Xvfb): with no window of the program in
// front, F1–F8 pressed by another client reach the program once each, and a key with a modifier is
// left alone.
#include "platform/hot_keys.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
class PrivateDisplay {
public:
    PrivateDisplay() {
        server_.setProgram(QStringLiteral("Xvfb"));
        // The server picks a free display and writes its number on the descriptor named.
        server_.setArguments({"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        server_.start();
        while (server_.state() != QProcess::NotRunning && !server_.canReadLine())
            if (!server_.waitForReadyRead(20000))
                break;
        number_ = QString::fromLatin1(server_.readLine()).trimmed();
    }
    ~PrivateDisplay() {
        server_.terminate();
        server_.waitForFinished(10000);
    }
    QString name() const { return number_.isEmpty() ? QString() : QStringLiteral(":") + number_; }

private:
    QProcess server_;
    QString number_;
};

// Another X client presses the keys.
bool press(const QString& display, const QString& keys) {
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(20000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}
} // namespace

TEST(HotKeysOnX11, KeysPressedWithAnotherProgramInFrontReachTheDeskOnce) {
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", display.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "hot_keys_test";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    HotKeys keys;
    ASSERT_TRUE(keys.system_wide());
    QSignalSpy pressed(&keys, &HotKeys::pressed);
    ASSERT_TRUE(press(display.name(), QStringLiteral("shift+F3")));
    ASSERT_TRUE(press(display.name(), QStringLiteral("F4")));
    ASSERT_TRUE(pressed.wait(20000)) << "F4 did not reach the program";
    ASSERT_TRUE(press(display.name(), QStringLiteral("F8")));
    ASSERT_TRUE(pressed.size() > 1 || pressed.wait(20000)) << "F8 did not reach the program";
    EXPECT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed.value(0).value(0).toInt(), 3);
    EXPECT_EQ(pressed.value(1).value(0).toInt(), 7);
}
