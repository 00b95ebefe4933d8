// The desk losing the server during the day: it goes on offline, and a write whose outcome it never
// learnt is applied exactly once by the replay. Against the real qelmar-server, stopped and started.
#include "app/main_window.h"
#include "app/offline_guard.h"
#include "checkout/cashier_store.h"
#include "checkout/quick_charge.h"
#include "data/data_sync.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "members/card_issue_payment.h"
#include "platform/print_device.h"
#include "protocol/table_definitions.h"
#include "sales/hot_key_store.h"

#include "support/loopback_frames.h"
#include "support/message_recorder.h"
#include "support/raw_peer.h"
#include "support/store_test.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace {
const QStringList kLogFields{"行为", "类型"};

// Takes one request off the desk's connection and hangs up without a reply: after handing it to the
// server and reading the server's answer (the request was applied), or without passing it on.
void lose_reply(int desk, quint16 server_port, bool pass_on) {
    const QByteArray request = read_frame(desk);
    if (request.isEmpty() || !pass_on)
        return;
    const int server = connect_loopback(server_port);
    if (server < 0)
        return;
    ::send(server, request.constData(), request.size(), MSG_NOSIGNAL);
    (void)read_frame(server);
    ::close(server);
}

// The server's log lines of that type (at the given field), or with that action.
qsizetype log_lines(const TestServer& server, int field, const QString& text) {
    qsizetype count = 0;
    for (const QStringList& line : server.rows(table_names::operation_log, kLogFields))
        count += line[field] == text;
    return count;
}
qsizetype lines_of_type(const TestServer& server, const QString& type) { return log_lines(server, 1, type); }
qsizetype lines_of_action(const TestServer& server, const QString& action) { return log_lines(server, 0, action); }

class OfflineFallBack : public PrintingStoreTest {
protected:
    // The next online start: the operator logs in again and the queue is replayed.
    SyncReport start_online_and_replay() {
        session().offline = false;
        const auto login = request_record_set(session(), command::login,
                                              {{QStringLiteral("用户名"), QStringLiteral("boss")},
                                               {QStringLiteral("密码"), QStringLiteral("pw123")}});
        EXPECT_TRUE(login && !login->field(QStringLiteral("姓名")).isEmpty());
        return synchronise_offline_queue(session());
    }

    MessageRecorder recorder;
    MainWindow window; // shows the switch and tells its notice
};

CashierSale walk_in_sale() {
    return {{{QStringLiteral("洗剪吹"), QStringLiteral("1"), QStringLiteral("40")}}, std::nullopt, std::nullopt,
            QString(), QStringLiteral("40"), QStringLiteral("现金")};
}

CardIssueInput card_issue() {
    CardIssueInput in;
    in.card_number = QStringLiteral("MID1");
    in.customer_name = QStringLiteral("张三");
    in.mobile = QStringLiteral("13800000000");
    in.card_name = QStringLiteral("储值卡A");
    in.card_kind = QStringLiteral("储值卡");
    in.price = QStringLiteral("500");
    in.amount = QStringLiteral("500");
    in.months = QStringLiteral("12");
    in.payment_method = QStringLiteral("现金");
    return in;
}
} // namespace

TEST_F(OfflineFallBack, AServerGoneMidRunLeavesTheDeskSellingOfflineAndTheReplayBooksEachOnce) {
    QStringList keys(8);
    keys[2] = QStringLiteral("洗剪吹 40￥");
    ASSERT_TRUE(hot_keys::save(session(), keys));
    ASSERT_TRUE(cashier::settle_sale(session(), walk_in_sale()));
    EXPECT_EQ(window.mode_label()->text(), QStringLiteral("在线"));

    ASSERT_EQ(::kill(pid_t(server.process_id()), SIGKILL), 0);
    server.stop();

    // The sale in hand completes offline, and the operator learns once that the desk now works so.
    ASSERT_TRUE(cashier::settle_sale(session(), walk_in_sale()));
    EXPECT_TRUE(session().offline);
    EXPECT_TRUE(window.mode_label()->text().startsWith(QStringLiteral("断网模式")));
    EXPECT_EQ(recorder.messages, QStringList{kSavedOfflineNotice});
    recorder.messages.clear();
    PrintDevice device;
    quick_charge_key(session(), device, kFirstHotKeyId + 2);
    EXPECT_FALSE(device.items().isEmpty());
    CardIssueOutcome issued;
    EXPECT_TRUE(issue_member_card(session(), card_issue(), &issued));
    EXPECT_EQ(recorder.messages, QStringList{kCardIssuedMessage});
    EXPECT_FALSE(offline_guard(session(), kOfflineFeatureRefused));
    EXPECT_EQ(recorder.messages.last(), kOfflineFeatureRefused);
    EXPECT_EQ(read_offline_queue().size(), 3);

    ASSERT_TRUE(server.start());
    server.point_client_here();
    const SyncReport report = start_online_and_replay();
    EXPECT_EQ(report, SyncResult::Done) << report.message.toStdString();
    EXPECT_EQ(start_online_and_replay(), SyncResult::NothingToDo);
    EXPECT_EQ(lines_of_type(server, QStringLiteral("非会员消费/现金")), 2); // before the stop, and in hand
    EXPECT_EQ(lines_of_type(server, QStringLiteral("非会员消费")), 1);      // the key
    EXPECT_EQ(lines_of_type(server, QStringLiteral("办理会员/现金")), 1);
    EXPECT_EQ(server.rows(table_names::members, {QStringLiteral("卡号")}), QList<QStringList>{{"MID1"}});
}

TEST_F(OfflineFallBack, AWriteWhoseReplyIsLostIsSavedAndAppliedOnceByTheReplay) {
    struct Case {
        QString action;
        bool reached_server;
    };
    for (const Case& c : {Case{QStringLiteral("已执行回复丢失"), true}, Case{QStringLiteral("请求未达服务器"), false}}) {
        SCOPED_TRACE(c.action.toStdString());
        const QString& action = c.action;
        const quint16 server_port = server.port();
        RawPeer relay([&](int desk) { lose_reply(desk, server_port, c.reached_server); }, false, 3);
        qputenv("QELMAR_SERVER_PORT", QByteArray::number(relay.port()));
        disconnect_server(); // the next exchange connects through the relay
        recorder.messages.clear();

        WriteOperation operation(session());
        add_operation_log(operation, action, action, QStringLiteral("0"), QStringLiteral("测试"), LocalLogRow::always);
        const auto committed = operation.commit();
        ASSERT_TRUE(committed) << committed.error().message.toStdString();
        EXPECT_TRUE(session().offline);
        EXPECT_EQ(recorder.messages, QStringList{kSavedOfflineNotice});
        const QList<QueuedOperation> queued = read_offline_operations();
        ASSERT_EQ(queued.size(), 1);
        EXPECT_FALSE(queued[0].request_id.isEmpty());
        EXPECT_EQ(lines_of_action(server, action), c.reached_server ? 1 : 0);

        server.point_client_here();
        EXPECT_EQ(start_online_and_replay(), SyncResult::Done);
        EXPECT_EQ(start_online_and_replay(), SyncResult::NothingToDo);
        EXPECT_EQ(lines_of_action(server, action), 1);
    }
}

// No server session is needed: the peer takes the request and never answers.
TEST(HeldReply, TheWaitEndsWithinTheReplyTimeOutWithoutAResendAndTheWriteIsSaved) {
    qputenv("QELMAR_SERVER_REPLY_TIMEOUT_MS", "1500");
    QApplication& app = test_application();
    (void)app;
    RawPeer peer([](int fd) {
        (void)read_frame(fd);
        char byte;
        (void)::recv(fd, &byte, 1, 0); // until the desk hangs up
    }, false, 3);
    TestServer settings;
    StoreSession& session = use_test_store(settings, QStringLiteral("acct1"), QStringLiteral("总店"));
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(peer.port()));
    ASSERT_TRUE(ensure_data_folders() && define_local_tables());
    MessageRecorder recorder;
    MainWindow window;

    WriteOperation operation(session);
    operation.add_text(log_line(QStringLiteral("无人回复")));
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(operation.commit());
    const qint64 bound = server_client().reply_timeout_ms();
    EXPECT_GE(waited.elapsed(), bound - 50);
    EXPECT_LT(waited.elapsed(), bound + 5000) << "the wait for the held reply did not end in time";
    EXPECT_EQ(peer.accepted(), 1);
    EXPECT_EQ(recorder.messages, QStringList{kSavedOfflineNotice});
    EXPECT_EQ(read_offline_queue(), (QList<QStringList>{{log_line(QStringLiteral("无人回复"))}}));
    session.offline = false;
    qunsetenv("QELMAR_SERVER_REPLY_TIMEOUT_MS");
}
