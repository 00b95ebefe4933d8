// The desk's one kept connection where it can fail: the server gone and back, a connection closed
// while idle or with a reply on its way, two windows asking in turn.
#include "data/global_objects.h"
#include "data/server_client.h"
#include "data/server_link.h"

#include "support/counting_relay.h"
#include "support/loopback_frames.h"
#include "support/raw_peer.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QtEndian>
#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {
const QStringList kLogFields{"行为"};

// Passes the desk's frames to the server and its replies back, but only `replies` of them: the next
// request still reaches the server, then the connection closes without its reply, as when a link
// drops with the answer on its way. A negative count passes every reply.
void pass_frames(int desk, quint16 server_port, int replies) {
    const int server = connect_loopback(server_port);
    for (int passed = 0; server >= 0; ++passed) {
        const QByteArray request = read_frame(desk);
        if (request.isEmpty() || !send_all(server, request))
            break;
        const QByteArray reply = read_frame(server);
        if (reply.isEmpty() || passed == replies || !send_all(desk, reply))
            break;
    }
    ::close(server);
}

// Waits, window events running, until the desk sees its connection closed.
bool wait_until_closed(int timeout_ms) {
    const QDeadlineTimer due(timeout_ms);
    while (server_client().open() && !due.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !server_client().open();
}

class KeptLink : public testing::Test {
protected:
    void TearDown() override { disconnect_server(); }
    StoreSession& session() { return program_session(); }
    Result<void> write_log(const QString& action) {
        WriteOperation operation(session());
        operation.add_text(log_line(action));
        return operation.commit();
    }
    int log_rows(const QString& action) {
        return int(server.rows(QStringLiteral("操作日志表"), kLogFields).count(QStringList{action}));
    }
    // The desk's next connection goes to the port; the one it holds is closed.
    void point_desk_at(quint16 port) {
        qputenv("QELMAR_SERVER_PORT", QByteArray::number(port));
        disconnect_server();
    }

    TestServer server;
};
} // namespace

TEST_F(KeptLink, ServerRestartedUnderTheDeskIsReachedAgain) {
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(log_in_test_store(server));
    ASSERT_TRUE(write_log(QStringLiteral("重启前")));
    server.stop();
    ASSERT_TRUE(server.start());
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(server.port())); // the desk's address, as before
    const auto written = write_log(QStringLiteral("重启后"));
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_FALSE(session().offline);
    EXPECT_EQ(log_rows(QStringLiteral("重启后")), 1);
}

TEST_F(KeptLink, WriteWhoseReplyWasLostIsSentAgainOnceAndAppliedOnce) {
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(log_in_test_store(server));
    // The first connection answers one request, then loses the reply of the next.
    RawPeer peer([this, first = true](int desk) mutable {
        pass_frames(desk, server.port(), first ? 1 : -1);
        first = false;
    }, false, 2);
    const auto close_desk = qScopeGuard([] { disconnect_server(); }); // before the peer goes
    point_desk_at(peer.port());
    ASSERT_TRUE(request_record_set(session(), command::display_settings));
    const auto written = write_log(QStringLiteral("一次"));
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_FALSE(session().offline);
    EXPECT_EQ(log_rows(QStringLiteral("一次")), 1);
    EXPECT_EQ(peer.accepted(), 2);
}

TEST_F(KeptLink, ConnectionClosedWhileIdleIsOpenedAgain) {
    qputenv("QELMAR_SERVER_IDLE_TIMEOUT_MS", "1000");
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(log_in_test_store(server));
    ASSERT_TRUE(request_record_set(session(), command::display_settings));
    ASSERT_TRUE(wait_until_closed(30000)) << "the server's close of the idle connection";
    const auto written = write_log(QStringLiteral("空闲后"));
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_FALSE(session().offline);
    EXPECT_EQ(log_rows(QStringLiteral("空闲后")), 1);
}

TEST_F(KeptLink, TwoWindowsAskInTurnOnOneConnection) {
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(log_in_test_store(server));
    ASSERT_TRUE(server.insert_row(table_names::system_settings,
                                  {kAccountField, kStoreField, settings_fields::icon_size, settings_fields::stub},
                                  {session().account, session().store, QStringLiteral("48"), QStringLiteral("是")}));
    CountingRelay relay(server.port());
    ASSERT_TRUE(relay.ok());
    relay.point_desk_here();
    for (int turn = 0; turn < 3; ++turn) {
        const QString action = QStringLiteral("第%1笔").arg(turn);
        const auto settings = request_record_set(session(), command::display_settings); // one window reads
        ASSERT_TRUE(settings) << turn;
        EXPECT_EQ(settings->field(settings_fields::icon_size), QStringLiteral("48")) << turn;
        ASSERT_TRUE(write_log(action)) << turn; // the other writes
        EXPECT_EQ(log_rows(action), 1) << turn;
    }
    EXPECT_EQ(relay.requests(), 6);
    EXPECT_EQ(relay.connections(), 1);
}
