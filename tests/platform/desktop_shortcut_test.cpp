/*
 * Checks the desktop entry that starts the program: where it is written, that it names the running
 * executable, and how its path is quoted.
 */
#include "platform/desktop_shortcut.h"

#include "support/own_home.h"
#include "support/qt_app.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
class DesktopShortcutTest : public testing::Test {
protected:
    void SetUp() override {
        test_application();
    }
    QString entry_path() const { return QDir(home.desktop()).filePath(QStringLiteral("Qelmar管理系统.desktop")); }
    // Supplies the desktop path these tests use. The folder does not exist until make_desktop() is
    // called.
    OwnHome home;
};

TEST_F(DesktopShortcutTest, NoDesktopFolderMakesNothing) {
    EXPECT_FALSE(create_desktop_shortcut());
    EXPECT_FALSE(QDir(home.desktop()).exists());
}

TEST_F(DesktopShortcutTest, EntryStartsTheRunningProgram) {
    ASSERT_TRUE(home.make_desktop());
    ASSERT_TRUE(create_desktop_shortcut());
    ASSERT_TRUE(create_desktop_shortcut()); // a second press refreshes it
    QFile file(entry_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), desktop_entry_text(QCoreApplication::applicationFilePath()));
    EXPECT_TRUE(file.permissions() & QFile::ExeOwner);
}

TEST(DesktopEntryText, ExecQuotesTheProgramPath) {
    EXPECT_EQ(desktop_entry_text(QStringLiteral("/opt/q l/qelmar")),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Qelmar管理系统\nExec=\"/opt/q l/qelmar\"\n"
                             "Terminal=false\n"));
    // Quote and dollar sign each get two backslashes in the file, as one is used up when the
    // entry's string value is read and the other by the Exec quoting. A percent sign is doubled,
    // or it would start a field code.
    EXPECT_TRUE(desktop_entry_text(QStringLiteral("/a\"b$c%d")).contains(QStringLiteral("Exec=\"/a\\\\\"b\\\\$c%%d\"\n")));
}
} // namespace
