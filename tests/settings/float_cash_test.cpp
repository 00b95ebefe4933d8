// The float cash window against the real qelmar-server: the checks in order, today's line made once
// and its 底钱 set on both sides, the wrong password, the offline save replayed under a new approval,
// and the server's own refusals of set_float_cash.
#include "core/date_text.h"
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "settings/float_cash_store.h"
#include "settings/float_cash_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QString kAccounts = QStringLiteral("账目数据");
// today_line() builds its values in this order, and rows are compared by position.
const QStringList kLineFields{"日期", "底钱", "现金金额", "授权账号", "授权门店"};

// The tests drive the real window through its own edits and button, then compare the day's line on
// the server with the one in the local database. The recorder catches the messages a click brings
// up. Session and link belong to the whole program, so TearDown has to reset them.
class FloatCash : public testing::Test {
protected:
    // The window is a member and is built before SetUp runs, and a widget needs the application
    // first; so it is made here, ahead of the first fixture.
    static void SetUpTestSuite() { test_application(); }
    void SetUp() override { ASSERT_TRUE(open_test_store(server)); }
    void TearDown() override {
        disconnect_server();
        // The session outlives the fixture; left offline, it would send the next test down the
        // offline path.
        session().offline = false;
    }
    static StoreSession& session() { return program_session(); }

    // The recorder's list holds the messages of the latest click alone: two saves in a row leave
    // one message.
    void save(const QString& amount, const QString& password) {
        window.amount_edit()->setText(amount);
        window.password_edit()->setText(password);
        recorder.click_and_check(window.save_button());
    }
    // With no cash given the field is a null string, which Qt compares equal to the empty one read
    // from a table.
    QStringList today_line(const QString& float_cash, const QString& cash = {}) {
        return {date_text(QDate::currentDate()), float_cash, cash, "acct1", "总店"};
    }

    TestServer server;
    FloatCashWindow window{session()};
    MessageRecorder recorder{[this] { return window.save_button(); }};
};
} // namespace

TEST_F(FloatCash, OpensOnTodaysDateWithTheFocusInTheAmount) {
    EXPECT_EQ(window.date_edit()->text(), date_text(QDate::currentDate()));
    EXPECT_TRUE(window.date_edit()->isReadOnly());
    EXPECT_EQ(window.focusWidget(), window.amount_edit());
}

TEST_F(FloatCash, ChecksTheInputsInOrderAndSavesZero) {
    const QString amount_refused = kFloatCashAmountRefused;
    // The order shows in -5 without a password: the amount is refused before the missing password
    // is noticed. A third decimal has its own message, while an exponent, a leading space and
    // full-width digits count as no amount. Zero is a valid float.
    const struct {
        const char *amount, *password;
        QString message;
    } cases[] = {
        {"", "pw123", amount_refused},
        {"abc", "pw123", amount_refused},
        {"-5", "", amount_refused},
        {"-0.01", "pw123", amount_refused},
        {"12.345", "pw123", QStringLiteral("底钱金额：请输入金额数字，例如 10 或 12.5")},
        {"1e3", "pw123", amount_refused},
        {" 100", "pw123", amount_refused},
        {"１００", "pw123", amount_refused},
        {"100", "", QStringLiteral("请输入管理密码！")},
        {"100", "wrong", QStringLiteral("管理密码输入错误！")},
        {"0", "pw123", kFloatCashSaved},
    };
    for (const auto& c : cases) {
        save(QString::fromUtf8(c.amount), QString::fromUtf8(c.password));
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.amount << "/" << c.password;
        EXPECT_EQ(window.amount_edit()->text(), QString::fromUtf8(c.amount)); // inputs stay as typed
    }
    // Of the eleven clicks only the last one saves, and it leaves a single line for the day.
    EXPECT_EQ(server.rows(kAccounts, kLineFields), QList<QStringList>{today_line("0")});
}

TEST_F(FloatCash, OnlineSetsTheDayLineOnceOnBothSidesAndKeepsItsTakings) {
    // The line already exists on the server with 30 in cash takings and no float, as after a sale.
    ASSERT_TRUE(server.insert_row(kAccounts, kLineFields, today_line("", "30")));
    save("200", "pw123");
    // The second save replaces the first: 50.5 stays, not 250.5.
    save("50.5", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kFloatCashSaved});
    EXPECT_EQ(server.rows(kAccounts, kLineFields), QList<QStringList>{today_line("50.5", "30")});
    // The local line has no takings because the 30 was put on the server alone.
    EXPECT_EQ(local_rows(kAccounts, kLineFields), QList<QStringList>{today_line("50.5")});
    EXPECT_TRUE(read_offline_queue().isEmpty());
    // The Part writes no log line for the float cash.
    EXPECT_TRUE(server.rows(QStringLiteral("操作日志表"), {"行为"}).isEmpty());
}

TEST_F(FloatCash, OfflineChecksTheLocalManagerAndIsReplayedUnderANewApproval) {
    // Offline there is no server to ask, so the password is checked against the hash in this local
    // staff row.
    ASSERT_TRUE(seed_local_row(QStringLiteral("员工表"), {{"用户名", "boss"}, {"密码", hash_password("pw123")},
                                                        {"姓名", "老板"}, {"职务", "管理"},
                                                        {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    session().offline = true;
    save("80", "wrong");
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("管理密码输入错误！")});
    // A wrong password must stop the save before anything is queued for later.
    EXPECT_TRUE(read_offline_queue().isEmpty());
    save("80", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kFloatCashSaved});
    EXPECT_EQ(local_rows(kAccounts, kLineFields), QList<QStringList>{today_line("80")});
    const QList<QStringList> queue = read_offline_queue();
    // An ASSERT, because the next check reads the first entry.
    ASSERT_EQ(queue.size(), 1);
    const QString day = date_text(QDate::currentDate());
    // One operation with two commands in a fixed order: 37 makes the day's line, then 139 sets its
    // float.
    EXPECT_EQ(queue[0], (QStringList{QStringLiteral("{37}{acct1}{总店}{%1}{acct1}{总店}").arg(day),
                                     QStringLiteral("{139}{acct1}{总店}{80}{acct1}{总店}{%1}").arg(day)}));
    EXPECT_TRUE(server.rows(kAccounts, kLineFields).isEmpty());

    int asked = 0;
    const SyncReport report = replay_with_approval(QStringLiteral("pw123"), asked);
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    // One password has to cover the whole replay.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(server.rows(kAccounts, kLineFields), QList<QStringList>{today_line("80")});
}

TEST_F(FloatCash, TheServerRefuses139WithoutApprovalAndAnAmountThatIsNoMoney) {
    const QString day = date_text(QDate::currentDate());
    // The link is dropped after each commit, so the next call connects again; that the final call
    // succeeds shows the approval outlasting the connection.
    const auto set = [&](const QString& amount) {
        WriteOperation operation(session());
        operation.add(command::set_float_cash, {{"金额", amount}, {"日期", day}});
        const auto applied = operation.commit();
        disconnect_server();
        return applied;
    };
    EXPECT_FALSE(set("10"));
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    // The approval is in place by now, so these can only fail on the amount.
    for (const char* amount : {"-1", "abc", "", "1e3"})
        EXPECT_FALSE(set(QString::fromUtf8(amount))) << amount;
    // A refused amount must not leave an empty day line behind either.
    EXPECT_TRUE(server.rows(kAccounts, kLineFields).isEmpty());
    EXPECT_TRUE(set("10"));
    // This operation carried no command to make the line, so the server has to create it while
    // setting the float.
    EXPECT_EQ(server.rows(kAccounts, kLineFields), QList<QStringList>{today_line("10")});
}
