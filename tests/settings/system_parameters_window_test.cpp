// The system parameters window against the real qelmar-server.
#include "settings/system_parameters_window.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_rows.h"
#include "data/local_table.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "sales/system_parameters_store.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// The tests set the stub box and the icon size in SystemParametersWindow, save, and compare the
// settings row and the log line on the server with those in the local files. Offline, the server's
// share is expected in the queue instead. Opening the window can itself write a default row, so
// tests that count rows depend on when the window is opened and on the session's state at that
// moment.
const QStringList kSettingsFields{"是否出存根", "图标大小", "授权账号", "授权门店"};
// A save logs the same text as 行为 and as 类型, with amount 0.
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QString kSaved = QStringLiteral("参数设置成功！");

class SystemParametersWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_test_store(server));
    }
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    StoreSession& session() { return program_session(); }

    // This replaces any window opened before, so a reference from an earlier call must not be used
    // after a new one.
    SystemParametersWindow& open_window() {
        window_ = std::make_unique<SystemParametersWindow>(session());
        return *window_;
    }
    // The window already open is used again, and one is opened if there is none. A test that
    // changes the session before its first save therefore changes what the opening sees as well.
    void save(bool stub, const QString& icon_size) {
        SystemParametersWindow& window = window_ ? *window_ : open_window();
        window.stub_box()->setChecked(stub);
        window.icon_size_edit()->setText(icon_size);
        recorder.click_and_check(window.save_button());
    }
    QList<QStringList> server_settings() { return server.rows(QStringLiteral("系统设置表"), kSettingsFields); }
    QList<QStringList> local_settings() { return local_rows(QStringLiteral("系统设置表"), kSettingsFields); }

    QApplication& app = test_application();
    TestServer server;
    // The recorder's callback reads this pointer. Members are destroyed in reverse order, so the
    // recorder, declared after it, goes first.
    std::unique_ptr<SystemParametersWindow> window_;
    // Every message is shown while the save still runs: the button must be off then.
    MessageRecorder recorder{[this] { return window_ ? window_->save_button() : nullptr; }};
};
} // namespace

// This checks the parsing alone, not the window's range: 48 and 32 pass here although the window
// refuses sizes below 60. Spaces around the number are dropped, so " 32 " gives 32, while 0, signs
// and fractions give no value.
TEST(SystemParameters, IconSideIsAPositiveWholeNumber) {
    const struct {
        const char* text;
        std::optional<int> side;
    } cases[] = {{"48", 48}, {" 32 ", 32}, {"0", std::nullopt}, {"-5", std::nullopt}, {"4.5", std::nullopt},
                 {"大", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(system_parameters::icon_side(QString::fromUtf8(c.text)), c.side) << c.text;
}

TEST_F(SystemParametersWindowTest, SaveStoresOneRowOnBothSidesAndLogsOnBoth) {
    // The spy has to watch the window that save() will use, so the window is opened here and
    // save() finds it.
    QSignalSpy resized(&open_window(), &SystemParametersWindow::icon_size_changed);
    save(true, QStringLiteral("80"));
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    const QList<QStringList> ticked{{"是", "80", "acct1", "总店"}};
    EXPECT_EQ(server_settings(), ticked);
    EXPECT_EQ(local_settings(), ticked);
    ASSERT_EQ(resized.size(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 80);

    save(false, QStringLiteral("100"));
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    const QList<QStringList> unticked{{"否", "100", "acct1", "总店"}};
    // The second save changes the row of the first one: 是 and 80 become 否 and 100, and no second
    // row appears.
    EXPECT_EQ(server_settings(), unticked);
    EXPECT_EQ(local_settings(), unticked);

    const QStringList log_line{"修改系统设置", "0", "老板", "修改系统设置", "acct1", "总店"};
    EXPECT_EQ(server.rows(QStringLiteral("操作日志表"), kLogFields), (QList<QStringList>{log_line, log_line}));
    // The local log words the action as 修改参数设置, the server's as 修改系统设置, so the two sides need
    // separate expected lines.
    const QStringList local_line{"修改参数设置", "0", "老板", "修改参数设置", "acct1", "总店"};
    EXPECT_EQ(local_rows(QStringLiteral("操作日志表"), kLogFields), (QList<QStringList>{local_line, local_line}));
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(SystemParametersWindowTest, LocalMirrorUpdatesTheStoresRecordOnly) {
    {
        // The inner block closes the table before the window works on the same file.
        LocalTable table;
        ASSERT_TRUE(table.open(local_table_path(QStringLiteral("系统设置表")), table_password()));
        // Values go in by column position: the stub first, the icon size second, account and store
        // last. The row of the other account has to come through the save unchanged.
        ASSERT_TRUE(table.append({"是", "20", "", "", "", "", "", "other", "别店"}));
        ASSERT_TRUE(table.append({"是", "20", "", "", "", "", "", "acct1", "总店"}));
    }
    save(false, QStringLiteral("90"));
    EXPECT_EQ(local_settings(), (QList<QStringList>{{"是", "20", "other", "别店"}, {"否", "90", "acct1", "总店"}}));
}

TEST_F(SystemParametersWindowTest, OpensWithTheSavedValues) {
    save(true, QStringLiteral("70"));
    for (bool offline : {false, true}) {
        // The flag is set before the window is built, so the second pass shows that the values can
        // also be read without the server.
        session().offline = offline;
        SystemParametersWindow window(session());
        EXPECT_TRUE(window.stub_box()->isChecked()) << offline;
        EXPECT_EQ(window.icon_size_edit()->text(), QStringLiteral("70")) << offline;
    }
}

TEST_F(SystemParametersWindowTest, OfflineSaveIsQueuedWholeAndLoggedLocally) {
    session().offline = true;
    save(true, QStringLiteral("110"));
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1); // the operation's writes are one entry
    const QStringList& writes = queue[0];
    // One save makes three writes: one with just account and store, one that ends in the icon size
    // 110, and the log line. They share one queue entry, so they stay together.
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0], QStringLiteral("{33}{acct1}{总店}{acct1}{总店}"));
    EXPECT_EQ(writes[1], QStringLiteral("{34}{acct1}{总店}{acct1}{总店}{110}"));
    EXPECT_TRUE(writes[2].startsWith(QStringLiteral("{1}{acct1}{总店}{acct1总店操作日志表}{"))) << writes[2].toStdString();
    // The queued log line has the server's wording 修改系统设置, while the local log below has 修改参数设置.
    // The text between the two checked pieces is left open.
    EXPECT_TRUE(writes[2].contains(QStringLiteral("}{修改系统设置}{0}{老板}{"))) << writes[2].toStdString();
    EXPECT_TRUE(server_settings().isEmpty());
    EXPECT_EQ(local_settings(), (QList<QStringList>{{"是", "110", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(QStringLiteral("操作日志表"), kLogFields),
              (QList<QStringList>{{"修改参数设置", "0", "老板", "修改参数设置", "acct1", "总店"}}));
}

TEST_F(SystemParametersWindowTest, RefusedSaveSaysSoAndWritesNothing) {
    struct Case {
        const char* what;
        QString icon_size;
        std::function<void(TestServer&)> prepare;
        QString message;
    };
    const QList<Case> cases{
        {"no session", QStringLiteral("80"), [](TestServer&) { program_session().token = QStringLiteral("gone"); },
         QStringLiteral("请先登录")},
        {"server down", QStringLiteral("80"), [](TestServer& s) { s.stop(); }, kConnectFailedMessage},
        {"server down offline", QStringLiteral("80"),
         [](TestServer&) { program_session().offline = true; }, kConnectFailedMessage},
    };
    // The states add up: the token stays wrong and the server stays stopped when the third case
    // goes offline. The window is opened by the first save, after the token was spoiled, so the
    // opening makes no default row either and the tables can be expected empty.
    for (const Case& c : cases) {
        c.prepare(server);
        save(true, c.icon_size);
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.what; // told once, and no success
        EXPECT_TRUE(local_settings().isEmpty()) << c.what;
        EXPECT_TRUE(local_rows(QStringLiteral("操作日志表"), kLogFields).isEmpty()) << c.what;
        EXPECT_TRUE(read_offline_queue().isEmpty()) << c.what;
    }
    EXPECT_TRUE(server_settings().isEmpty());
    EXPECT_TRUE(server.rows(QStringLiteral("操作日志表"), kLogFields).isEmpty());
}

TEST_F(SystemParametersWindowTest, IconSizesOutsideTheRangeAreRefusedAtTheFieldAndNothingIsSaved) {
    SystemParametersWindow& window = open_window();
    QSignalSpy resized(&window, &SystemParametersWindow::icon_size_changed);
    const QString not_whole = QStringLiteral("悬浮图标大小：请输入整数，例如 60");
    const QString out_of_range = QStringLiteral("悬浮图标大小：请输入60到120之间的数");
    const struct {
        const char* text;
        // Form is judged before range. -5 and 4.5 are reported as not whole numbers, while 0, 59,
        // 121 and 3000 are well formed and fail the range of 60 to 120.
        QString message;
    } cases[] = {{"abc", not_whole}, {"", not_whole},       {"-5", not_whole},       {"4.5", not_whole},
                 {"大", not_whole},   {"select", not_whole}, {"3000", out_of_range}, {"59", out_of_range},
                 {"121", out_of_range}, {"0", out_of_range}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        window.icon_size_edit()->setText(QString::fromUtf8(c.text));
        window.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.text;
        EXPECT_TRUE(window.save_button()->isEnabled());
    }
    // This has to come before the saves at the edges below, because a successful save sends the
    // signal.
    EXPECT_TRUE(resized.isEmpty());
    // As the opening made them.
    const QList<QStringList> made{{"否", "110", "acct1", "总店"}};
    EXPECT_EQ(server_settings(), made);
    EXPECT_EQ(local_settings(), made);
    EXPECT_TRUE(server.rows(QStringLiteral("操作日志表"), kLogFields).isEmpty());
    // Both ends belong to the range, so 60 and 120 are saved.
    for (const char* edge : {"60", "120"}) {
        save(false, QString::fromLatin1(edge));
        EXPECT_EQ(recorder.messages, QStringList{kSaved}) << edge;
    }
}

TEST_F(SystemParametersWindowTest, OpeningMakesANewStoresRecordOnceOnEachSide) {
    const QList<QStringList> made{{"否", "110", "acct1", "总店"}};
    // The first pass makes the row and the second has to find it. A repeated insert would show up
    // as two rows.
    for (int opening = 0; opening < 2; ++opening) {
        SystemParametersWindow window(session());
        EXPECT_FALSE(window.stub_box()->isChecked());
        EXPECT_EQ(window.icon_size_edit()->text(), QStringLiteral("110"));
        EXPECT_EQ(server_settings(), made) << opening;
        EXPECT_EQ(local_settings(), made) << opening;
    }
    session().offline = true;
    // The empty filter removes every local row, so the offline opening has to make the record
    // again.
    ASSERT_TRUE(delete_local_rows(QStringLiteral("系统设置表"), {}));
    for (int opening = 0; opening < 2; ++opening) {
        SystemParametersWindow window(session());
        EXPECT_EQ(window.icon_size_edit()->text(), QStringLiteral("110"));
        EXPECT_EQ(local_settings(), made) << opening;
    }
    // A default row made offline stays local and is not queued for the server.
    EXPECT_TRUE(read_offline_queue().isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(SystemParametersWindowTest, AStoreWithAServerRecordGetsOnlyTheLocalOne) {
    const struct {
        const char *stub, *size;
        bool ticked;
        // An empty size is shown as 110, and a stub value other than 是, such as 其他, leaves the box
        // unticked.
        const char* shown;
    } cases[] = {{"是", "80", true, "80"}, {"是", "", true, "110"}, {"否", "", false, "110"}, {"其他", "90", false, "90"}};
    for (const auto& c : cases) {
        // Both sides are emptied for each case, so a row left by the case before cannot hide what
        // this opening does.
        ASSERT_TRUE(server.clear_table(QStringLiteral("系统设置表")));
        ASSERT_TRUE(delete_local_rows(QStringLiteral("系统设置表"), {}));
        const QStringList stored{QString::fromUtf8(c.stub), QString::fromUtf8(c.size), "acct1", "总店"};
        ASSERT_TRUE(server.insert_row(QStringLiteral("系统设置表"), kSettingsFields, stored));
        SystemParametersWindow window(session());
        EXPECT_EQ(window.stub_box()->isChecked(), c.ticked) << c.stub << c.size;
        EXPECT_EQ(window.icon_size_edit()->text(), QString::fromUtf8(c.shown)) << c.stub << c.size;
        EXPECT_EQ(server_settings(), QList<QStringList>{stored}) << c.stub << c.size; // no create_settings_record
        // The new local row holds the defaults and is not a copy of the server's: with 是 and 80
        // stored there, the window shows 80 but the local row says 否 and 110.
        EXPECT_EQ(local_settings(), (QList<QStringList>{{"否", "110", "acct1", "总店"}})) << c.stub << c.size;
    }
}

TEST_F(SystemParametersWindowTest, CloseClosesTheWindow) {
    SystemParametersWindow& window = open_window();
    // The window is shown first, since a window never shown would pass the check without the
    // button doing anything.
    window.show();
    window.close_button()->click();
    EXPECT_FALSE(window.isVisible());
}
