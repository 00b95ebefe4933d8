// The update window against the real qelmar-server, whose settings name the newest version.
#include "app/update_window.h"
#include "app/version_store.h"

#include "data/global_objects.h"
#include "data/server_link.h"

#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// restart_server_with pairs these names with its values by index, so the order here is version,
// notes, forced flag, address.
const char* const kVersionSettings[] = {"QELMAR_SERVER_LATEST_VERSION", "QELMAR_SERVER_UPDATE_NOTES",
                                        "QELMAR_SERVER_UPDATE_FORCED", "QELMAR_SERVER_UPDATE_URL"};

class UpdateWindowTest : public testing::Test {
protected:
    // The version set here is the one the window reports as running: the tests expect 1.0.0 back
    // as "v1.0.0", and the cases compare the server's version with that text.
    void SetUp() override {
        test_application();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        ASSERT_TRUE(open_test_store(server));
    }
    // The variables belong to the process and not to the fixture, so a server started by a later
    // test would take them over if they stayed set.
    void TearDown() override {
        disconnect_server();
        for (const char* name : kVersionSettings)
            qunsetenv(name);
    }
    // The server started again with these settings (version, notes, forced, address).
    void restart_server_with(const QStringList& values) {
        // value(i) gives an empty string past the end of the list, so a case with three values
        // sets the address to empty and does not inherit the one of the case before.
        for (int i = 0; i < 4; ++i)
            qputenv(kVersionSettings[i], values.value(i).toUtf8());
        // The variables are set before the restart because a running process does not see later
        // changes to its parent's environment.
        server.stop();
        ASSERT_TRUE(server.start());
        server.point_client_here();
    }

    TestServer server;
    MessageRecorder recorder;
};
} // namespace

TEST_F(UpdateWindowTest, TheButtonHidesOnlyForTheRunningVersion) {
    struct Case {
        const char* what;
        QStringList settings;
        QString latest, notes, flag;
        bool button;
    };
    // In the last case the server has notes and a forced flag but no version. The window then
    // shows neither of them, so the expected texts are empty although the settings are not.
    const QList<Case> cases{
        {"equal", {"v1.0.0", "无", "是"}, "v1.0.0", "无", "是", false},
        {"different", {"v1.1.0", "修复小票打印", "否", "https://example.com/qelmar-1.1.0.deb"}, "v1.1.0",
         "修复小票打印", "否", true},
        {"no version named", {"", "修复", "是"}, "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart_server_with(c.settings);
        // The window asks the server while it is being constructed, which is why the restart comes
        // first.
        UpdateWindow window(program_session());
        // isVisible() on a child is false until its window is shown, so without show() the button
        // check below would fail for the "different" case.
        window.show();
        EXPECT_EQ(window.running_version_label()->text(), QStringLiteral("v1.0.0"));
        EXPECT_EQ(window.latest_version_label()->text(), c.latest);
        EXPECT_EQ(window.notes_box()->toPlainText(), c.notes);
        EXPECT_EQ(window.update_forced_flag(), c.flag);
        EXPECT_EQ(window.update_button()->isVisible(), c.button);
        // The "equal" case is forced, yet closing it must stay silent: the forced message belongs
        // to another version than the running one.
        window.reject();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    }
}

TEST_F(UpdateWindowTest, ClosingOnAForcedOtherVersionTellsTheOperatorFirst) {
    struct Case {
        const char* what;
        QStringList settings;
        QStringList messages;
    };
    const QList<Case> cases{
        {"forced and different", {"v1.1.0", "重要更新", "是"}, {kForcedUpdateMessage}},
        {"forced but equal", {"v1.0.0", "", "是"}, {}},
        {"forced without a version", {"", "", "是"}, {}},
        {"different, not forced", {"v1.1.0", "", "否"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart_server_with(c.settings);
        // The recorder lives as long as the test, so messages of the previous case would otherwise
        // be counted for this one.
        recorder.messages.clear();
        UpdateWindow window(program_session());
        window.show();
        window.reject();
        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_FALSE(window.isVisible()); // closed all the same
    }
}

TEST_F(UpdateWindowTest, WithoutTheServerNoVersionIsNamed) {
    server.stop();
    UpdateWindow window(program_session());
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    EXPECT_EQ(window.latest_version_label()->text(), QString());
    // This window is not shown, so isVisible() would be false whatever the button's state.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(window.update_button()->isHidden());
}

TEST(DownloadUrl, OnlyWebAddresses) {
    const struct {
        const char* address;
        bool kept;
    } cases[] = {{"https://example.com/qelmar.deb", true}, {"http://127.0.0.1:8080/a", true},
                 {"HTTP://example.com/", true},          {"ftp://example.com/a", false},
                 {"file:///usr/bin/qelmar", false},      {"javascript:alert(1)", false},
                 {"", false},                            {"https://", false}};
    for (const auto& c : cases)
        EXPECT_EQ(!versions::download_url(QString::fromUtf8(c.address)).isEmpty(), c.kept) << c.address;
}
