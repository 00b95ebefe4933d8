// The server's workers on loopback (both backends): many front desks at once through several workers,
// frames answered in order, sessions and approvals honoured on every worker, answered writes
// surviving a kill -9 of the server, and a port that one server process holds alone.
#include "desk_sales.h"
#include "wire_connection.h"

#include "data/server_link.h"
#include "server/sessions.h"
#include "support/qt_app.h"

#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {
// SetUp hands this to the server through the environment.
constexpr int kWorkers = 4;
constexpr int kConnections = 32; // fresh connections: with four workers, each gets some

// Each test starts a real server with several workers and logs the test store in through the
// program's own link. Checks on single packets then bypass that link: packet() borrows the token
// of the shared session, and WireConnection sends the frames itself. A rule counts as held on the
// workers when a run of fresh connections all get the same answer.
class WorkerPool : public testing::Test {
protected:
    void SetUp() override {
        test_application();
        qputenv("QELMAR_SERVER_WORKERS", QByteArray::number(kWorkers)); // read by the server as it starts
        qputenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT", "10000");
        // The result is kept and checked after the variables are removed, since a failed ASSERT
        // would return first and leave them set for later servers in this process.
        const bool started = server_.start();
        qunsetenv("QELMAR_SERVER_WORKERS");
        qunsetenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT");
        ASSERT_TRUE(started);
        ASSERT_TRUE(log_in_test_store(server_));
    }
    // The link belongs to the whole program, not to the fixture, so it is dropped before this
    // test's server goes away.
    void TearDown() override { disconnect_server(); }

    static StoreSession& session() { return program_session(); }
    // The token is read when the packet is built; after a new login, packets have to be built anew
    // to carry the new one.
    static WireValues packet(int command, const NamedFields& values = {}, const QByteArray& id = {}) {
        return make_request_packet(request_text(session(), command, values), session().token, id);
    }
    // The replies of the packet, each sent on a fresh connection.
    std::vector<std::optional<WireValues>> on_fresh_connections(const WireValues& request) const {
        // The connections follow one another, each closed before the next opens, and all carry the
        // same packet with the same id.
        std::vector<std::optional<WireValues>> replies;
        for (int i = 0; i < kConnections; ++i)
            replies.push_back(WireConnection(server_.port()).exchange(request));
        return replies;
    }
    // Counts up and pads to 16 characters: the first is 0000000000000001. The counter is a plain
    // static, so this is for the test's own thread; the writer threads below make their ids
    // themselves.
    static QByteArray fresh_id() {
        static int next = 0;
        return QByteArray::number(++next).rightJustified(16, '0');
    }
    // A write that needs the manager's approval. Each call takes a new id, so the voucher tried
    // after the approval expired does not repeat the id of one already answered.
    WireValues voucher() const {
        return packet(command::add_voucher, {{QStringLiteral("代金券名称"), QStringLiteral("券")},
                                             {QStringLiteral("代金券金额"), QStringLiteral("10")}},
                      fresh_id());
    }
    // An empty refusal means that success is expected. The checks are EXPECT, so one wrong worker
    // does not hide the answers of the others.
    void expect_everywhere(const WireValues& request, const QString& refusal, const char* what) const {
        for (const auto& reply : on_fresh_connections(request)) {
            EXPECT_EQ(reply_ok(reply), refusal.isEmpty()) << what << ": " << reply_message(reply).toStdString();
            if (!refusal.isEmpty())
                EXPECT_EQ(reply_message(reply).toStdString(), refusal.toStdString()) << what;
        }
    }
    // Stands for another server process sharing the database changing the session behind this one.
    void replace_session_row(qint64 approved_at) const {
        ASSERT_TRUE(server_.clear_table(QStringLiteral("会话")));
        // A negative time leaves the table empty, which stands for a session ended elsewhere.
        if (approved_at < 0)
            return;
        // The login time is fresh in each new row, so the age of the approval is the one thing
        // that can be refused.
        const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
        // The row holds the token's digest, so the client's unchanged token still leads to it.
        ASSERT_TRUE(server_.insert_row(QStringLiteral("会话"),
                                       {QStringLiteral("令牌"), QStringLiteral("授权账号"), QStringLiteral("授权门店"),
                                        QStringLiteral("操作员"), QStringLiteral("登录时间"), QStringLiteral("管理验证时间")},
                                       {token_digest(session().token), session().account, session().store, QStringLiteral("老板"), now,
                                        QString::number(approved_at)}));
    }
    // A worker can go on with what it knew of a session until it reads the row again. Tests that
    // change the row directly wait here first; a logout through the server itself needs no wait.
    static void wait_for_the_recheck() { QThread::msleep(1200); }

    TestServer server_;
};
} // namespace

// Two desks raising the same sums at once must not overwrite each other. The 16 desks make 20
// sales each, 320 in all, and with two answers counted per sale the run has to return 640.
TEST_F(WorkerPool, ManySalesThroughSeveralWorkersLoseNoIncrement) {
    constexpr int desks = 16, sales_per_desk = 20;
    EXPECT_EQ(run_desks({server_.port()}, desks, sales_per_desk), 2 * desks * sales_per_desk);
    EXPECT_EQ(sale_sums(server_).toStdString(), expected_sales(desks * sales_per_desk, 10000).toStdString());
}

TEST_F(WorkerPool, SeveralFramesOnOneConnectionAreAnsweredInOrder) {
    WireConnection connection(server_.port());
    ASSERT_TRUE(connection.open());
    // Each write goes to the writer and each read is answered on the spot, yet every read sees the write before it.
    for (int size = 1; size <= 10; ++size) {
        // All twenty frames go out before any reply is read, so the server has writes and reads
        // waiting on one connection together.
        ASSERT_TRUE(connection.send(
            packet(command::set_icon_size, {{settings_fields::icon_size, QString::number(size)}}, fresh_id())));
        ASSERT_TRUE(connection.send(packet(command::display_settings)));
    }
    // Replies come in pairs, the write's and then the read's. For size 3 they are the fifth and
    // sixth, and the sixth must show 3; a read that overtook its write would still show 2.
    for (int size = 1; size <= 10; ++size) {
        EXPECT_TRUE(reply_ok(connection.reply())) << size;
        const auto read = connection.reply();
        // Also catches a missing reply, which the next line would dereference.
        ASSERT_TRUE(reply_ok(read)) << size;
        const auto records = RecordSet::decode(read->value(4).bytes);
        ASSERT_TRUE(records);
        EXPECT_EQ(records->field(settings_fields::icon_size).toStdString(), QString::number(size).toStdString());
    }
}

TEST_F(WorkerPool, EndedSessionsAndExpiredApprovalsAreRefusedOnEveryWorker) {
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    expect_everywhere(voucher(), {}, "approved");

    // One minute older than an approval may be.
    const qint64 long_ago = QDateTime::currentSecsSinceEpoch() - kManagerApprovalSeconds - 60;
    replace_session_row(long_ago);
    wait_for_the_recheck();
    expect_everywhere(voucher(), kManagerApprovalNeeded, "approval expired");
    // Losing the approval must not log the desk out: a plain read still works with the same token.
    expect_everywhere(packet(command::staff_names), {}, "the session itself lives on");

    // The logout reaches one worker, yet the next check follows without a wait, so the others have
    // to know of it at once.
    ASSERT_TRUE(reply_ok(WireConnection(server_.port()).exchange(packet(command::exit_notice, {}, fresh_id()))));
    expect_everywhere(packet(command::staff_names), QStringLiteral("请先登录"), "ended through this server");

    // The old token is dead by now. The packets below read theirs from session(), which this login
    // has to renew.
    ASSERT_TRUE(request_record_set(session(), command::login,
                                   {{QStringLiteral("用户名"), QStringLiteral("boss")}, {QStringLiteral("密码"), QStringLiteral("pw123")}}));
    expect_everywhere(packet(command::staff_names), {}, "logged in again");
    replace_session_row(-1);
    wait_for_the_recheck();
    expect_everywhere(packet(command::staff_names), QStringLiteral("请先登录"), "ended by another server");
}

TEST_F(WorkerPool, KilledServerKeepsEveryAnsweredWrite) {
    constexpr int writers = 32;
    // Sized before the threads start and never resized, and each writer touches its own entry
    // alone, so no lock is needed; total is the one value they share.
    std::vector<std::vector<QString>> answered(writers);
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer)
        threads.emplace_back([&, writer] {
            WireConnection connection(server_.port());
            // There is no count to reach: a writer stops at its first exchange without a good
            // answer, which the kill brings about.
            for (int n = 0;; ++n) {
                // One operation of two lines: both are there or neither.
                const QString action = QStringLiteral("w%1-%2").arg(writer).arg(n);
                // Writer 3 at n 17 sends the lines w3-17a and w3-17b under the id w3-17#.
                const WireValues batch = make_batch_packet({log_line(action + u'a'), log_line(action + u'b')},
                                                           session().token, (action + u'#').toLatin1());
                // An unanswered batch is not recorded, because it may or may not have been stored;
                // the last loop still checks that it is whole.
                if (!reply_ok(connection.exchange(batch)))
                    return;
                answered[writer].push_back(action);
                ++total;
            }
        });
    // Waits until writes are flowing, so that the kill lands among them and there are at least 200
    // answers to check.
    while (total < 200)
        QThread::msleep(5);
    QThread::msleep(300);
    // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything.
    ASSERT_EQ(::kill(pid_t(server_.process_id()), SIGKILL), 0);
    // The broken links end the writers, and only after the joins may answered be read without a
    // lock.
    for (std::thread& thread : threads)
        thread.join();
    server_.stop();
    ASSERT_TRUE(server_.start());

    std::set<QString> lines;
    for (const QStringList& row : server_.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}))
        lines.insert(row[0]);
    // First direction: whatever was answered must be there, both lines of it.
    for (const auto& actions : answered)
        for (const QString& action : actions) {
            EXPECT_TRUE(lines.count(action + u'a') && lines.count(action + u'b'))
                << "answered, then lost: " << action.toStdString();
        }
    // Second direction: whatever is there must be complete, answered or not. Cutting the last
    // letter gives the action, and log lines that do not start with w are none of the writers'.
    for (const QString& line : lines) {
        const QString action = line.chopped(1);
        if (action.startsWith(u'w'))
            EXPECT_TRUE(lines.count(action + u'a') && lines.count(action + u'b')) << "half applied: " << action.toStdString();
    }
}

TEST_F(WorkerPool, ASecondServerOnTheSamePortStopsAndTheFirstServesOn) {
    // The second server gets a database of its own, so the port is what the two compete for.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    QProcessEnvironment env = server_.environment();
    env.insert(QStringLiteral("QELMAR_SERVER_PORT"), QString::number(server_.port()));
    env.insert(QStringLiteral("QELMAR_SERVER_DRIVER"), QStringLiteral("QSQLITE"));
    env.insert(QStringLiteral("QELMAR_SERVER_DATABASE"), own.filePath(QStringLiteral("second.sqlite")));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QELMAR_SERVER_PATH), {});
    // A server that managed to listen would run on, so the wait is bounded and the process killed
    // before the test fails.
    if (!second.waitForFinished(30000)) {
        second.kill();
        second.waitForFinished(3000);
        FAIL() << "waited 30 s for the second server on port " << server_.port() << " to stop";
    }
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "the second server listened";
    const QString refusal = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(refusal.contains(QStringLiteral("端口 %1 已被占用（地址 127.0.0.1）").arg(server_.port())))
        << refusal.toStdString();
    // The attempt must not have disturbed the first server on any connection.
    expect_everywhere(packet(command::staff_names), {}, "the first server after the refusal");
}
