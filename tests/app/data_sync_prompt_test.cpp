// The operator's side of the replay against the real qelmar-server: the report shown, and a refused
// operation set aside only when the question and the manager password window both accept.
#include "app/data_sync_prompt.h"
#include "core/date_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "lockers/locker_store.h"
#include "sales/manager_password_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// Three operations are queued and the second belongs to another store, so each run sends the
// first, stops at the second and reports two left. The cases differ only in how the operator
// answers. Without both acceptances the third must stay unsent, since the order of operations
// would break if the replay skipped ahead.
TEST(DataSyncPrompt, SetsARefusedOperationAsideOnlyUnderTheManagerPassword) {
    test_application();
    const QString stopped = QStringLiteral("数据同步失败：第2条未能同步，剩余2条留待下次同步。“分店的记录”：") + kWrongStoreMessage;
    const struct {
        const char* what;
        bool wanted; // the answer to the question
        QString password;
        QStringList messages;
        bool set_aside;
    } cases[] = {
        {"not wanted", false, {}, {stopped}, false},
        {"wrong password", true, "pw999", {stopped, "管理密码输入错误！"}, false},
        {"set aside", true, "pw123", {stopped, "数据同步完成！"}, true},
    };
    // Each case gets its own server and queue, because what the replay leaves behind would change
    // the next case's counts.
    for (const auto& c : cases) {
        TestServer server;
        ASSERT_TRUE(open_test_store(server));
        StoreSession& session = program_session();
        // The account and store in this line differ from the ones the test store is opened with,
        // which is what makes the server refuse it with kWrongStoreMessage.
        const QString other_store = log_line(QStringLiteral("分店的记录"), QStringLiteral("0"),
                                             QStringLiteral("acct2"), QStringLiteral("分店"));
        for (const QString& line : {log_line(QStringLiteral("一")), other_store, log_line(QStringLiteral("三"))})
            ASSERT_TRUE(queue_offline_requests({line}));
        MessageRecorder recorder;
        // Declared outside the handler so that the timer outlives it: the password window may open
        // only after the question's click has been handled.
        std::unique_ptr<QTimer> password_watch;
        const auto question_watch = when_modal<SetAsideQuestion>([&](SetAsideQuestion* question) {
            if (!c.wanted) {
                question->reject();
                return;
            }
            // The watch is set before the click below, because a modal window opened by that click
            // blocks until something closes it.
            password_watch = when_modal<ManagerPasswordWindow>([&](ManagerPasswordWindow* window) {
                window->password_field()->setText(c.password);
                window->ok_button()->click();
                // A wrong password leaves the window open. Rejecting it lets run_data_sync return
                // instead of waiting forever.
                if (window->isVisible())
                    window->reject();
            });
            question->set_aside_button()->click();
        });
        run_data_sync(session);

        EXPECT_EQ(recorder.messages, c.messages) << c.what;
        QStringList actions;
        for (const QStringList& row : server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}))
            actions << row[0];
        // Only the set-aside case gets past the refused line, so the server then logs 一 and 三 but
        // never 分店的记录.
        EXPECT_EQ(actions, c.set_aside ? QStringList({"一", "三"}) : QStringList({"一"})) << c.what;
        EXPECT_EQ(QFile::exists(set_aside_path()), c.set_aside) << c.what;
        EXPECT_EQ(QFile::exists(offline_queue_path()), !c.set_aside) << c.what;
        disconnect_server();
    }
}

TEST(DataSyncPrompt, ASetAsideOperationLeavesTheLocalRowsAsTheServerHoldsThem) {
    test_application();
    TestServer server;
    ASSERT_TRUE(open_test_store(server));
    StoreSession& session = program_session();
    const QString lockers = QStringLiteral("储物柜管理表");
    const QStringList locker_fields{"柜子编号", "柜子状态", "租赁人", "授权账号", "授权门店"};
    const QStringList free_locker{"3", kLockerFree, "", "acct1", "总店"};
    ASSERT_TRUE(server.insert_row(lockers, locker_fields, free_locker));
    // The same free locker is put on both sides, so the offline rental and the server's rental
    // start from one state and then conflict.
    ASSERT_TRUE(seed_local_row(lockers, locker_fields, free_locker));
    // Rented offline here, while another desk rents the same locker on the server.
    session.offline = true;
    const QString today = date_text(QDate::currentDate());
    // Offline, the rental goes into the local rows at once: the locker shows 李四 and the day's cash
    // shows 50. These are the effects that must be gone at the end.
    ASSERT_TRUE(lockers::rent_long_term(session, {"3", today, "李四", "10", "50", "现金"}));
    ASSERT_EQ(local_rows(lockers, {"租赁人"}), QList<QStringList>{{"李四"}});
    ASSERT_EQ(local_rows(QStringLiteral("账目数据"), {"现金金额"}), QList<QStringList>{{"50"}});
    session.offline = false;
    // The server has not heard of 李四 yet, so for it the locker is still free and this rental
    // succeeds.
    ASSERT_TRUE(lockers::rent_long_term(session, {"3", today, "王五", "5", "30", "现金"}));
    disconnect_server();

    MessageRecorder recorder;
    std::unique_ptr<QTimer> password_watch;
    const auto question_watch = when_modal<SetAsideQuestion>([&](SetAsideQuestion* question) {
        password_watch = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* window) {
            window->password_field()->setText(QStringLiteral("pw123"));
            window->ok_button()->click();
        });
        question->set_aside_button()->click();
    });
    run_data_sync(session);
    // Two messages are due, the report of the stop and the completion. The size is asserted first
    // because last() needs a non-empty list.
    ASSERT_EQ(recorder.messages.size(), 2) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(recorder.messages.last(), QStringLiteral("数据同步完成！"));
    // The locker and the day line as the other desk's rental left them; nothing of the set-aside one.
    EXPECT_EQ(local_rows(lockers, {"柜子编号", "柜子状态", "租赁人"}), server.rows(lockers, {"柜子编号", "柜子状态", "租赁人"}));
    EXPECT_EQ(local_rows(lockers, {"租赁人"}), QList<QStringList>{{"王五"}});
    // Only 王五's payment counts: one payment of 30. Had the set-aside 50 stayed in the day line, it
    // would show 80 in two payments.
    EXPECT_EQ(local_rows(QStringLiteral("账目数据"), {"日期", "现金笔数", "现金金额"}),
              (QList<QStringList>{{today, "1", "30"}}));
    disconnect_server();
}
