// The front desk's data layer against the real qelmar-server.
#include "data/exit_handler.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/wire_codec.h"

#include "support/file_helpers.h"
#include "support/message_recorder.h"
#include "support/raw_peer.h"
#include "support/test_server.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QFile>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {
// The tests send requests through the desk's data layer, or as raw frames, and then read the
// server's own tables to see what was really stored. The fixture starts a server and logs in
// before each test, so the session holds a token and the log table has no rows yet, which is why
// row counts can be exact. The last two tests use no running server: one finds no listener, the
// other a peer whose replies are too short.
const QStringList kLogFields{"时间", "行为", "金额", "操作员", "类型", "授权账号", "授权门店", "提成人员"};

class ServerLink : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(log_in_test_store(server));
    }
    // The connection belongs to the program, not to the fixture, so it would outlive the test; it
    // is closed here while the server member still exists.
    void TearDown() override { disconnect_server(); }
    // Columns come back in the order of kLogFields, so index 1 of a row is its action.
    QList<QStringList> log_rows() { return server.rows(QStringLiteral("操作日志表"), kLogFields); }
    StoreSession& session() { return program_session(); }
    // A request text made by hand, sent as a write.
    Result<RecordSet> send(const QString& text) { return request_record_set(session(), text); }

    TestServer server;
};

NamedFields login_fields(const QString& password) {
    return {{QStringLiteral("用户名"), QStringLiteral("boss")}, {QStringLiteral("密码"), password}};
}

// Gives "missing" when there is no marker file, which a test can tell from the "0" and "-1" that
// an exit writes.
QByteArray read_marker() { return file_bytes(online_marker_path(), "missing"); }
} // namespace

TEST_F(ServerLink, LoginReplyIsReadByFieldName) {
    const auto reply = request_record_set(session(), command::login, login_fields(QStringLiteral("pw123")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->field(QStringLiteral("姓名")), QStringLiteral("老板"));
    // The reply is also kept in the program-wide record set, read here before the next login is
    // sent.
    EXPECT_EQ(record_set_object().field(QStringLiteral("职务")), QStringLiteral("管理"));
    // A wrong password is not a failed request: the result holds a value and only the name is
    // empty, so a caller must look at the name to know whether the login worked.
    const auto wrong = request_record_set(session(), command::login, login_fields(QStringLiteral("nope")));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->field(QStringLiteral("姓名")), QString());
}

TEST_F(ServerLink, LogLineIsStoredWithTheStoreKeys) {
    ASSERT_TRUE(send(log_line(QStringLiteral("会员办理:张三"), QStringLiteral("12.5"))));
    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 1);
    // The test gives just the action and the amount; time, operator, type and store keys are
    // filled in without it, and the last column stays empty.
    EXPECT_EQ(rows[0], (QStringList{"2026年12月31日10时00分00秒", "会员办理:张三", "12.5", "老板", "系统", "acct1", "总店", ""}));
}

TEST_F(ServerLink, RefusedWritesReportFailureAndChangeNothing) {
    struct Case {
        const char* what;
        QString text;
    };
    // A request text carries account and store twice, in front and at the end. The case of the
    // differing identity starts with this store and ends with 别店, so checking one of the two pairs
    // alone would let it through.
    const QString a = session().account, s = session().store;
    const QList<Case> cases{
        {"log key of another store", build_request_text(1, {a, s, QStringLiteral("x店操作日志表"), "t", "act", "1", "op", "ty", a, s})},
        {"identity of another store",
         log_line(QStringLiteral("act"), QStringLiteral("0"), QStringLiteral("other"), QStringLiteral("别店"))},
        {"unknown command", build_request_text(9999, {a, s, a, s})},
        {"wrong field count", build_request_text(1, {a, s, a, s})},
        {"repeated identity that differs", build_request_text(141, {a, s, "券", "10", a, QStringLiteral("别店")})},
        {"registration without manager approval",
         build_request_text(224, {a, s, QStringLiteral("new"), QStringLiteral("p"), QStringLiteral("n"), QStringLiteral("员工"), a, s})},
    };
    for (const Case& c : cases) {
        const auto refused = send(c.text);
        ASSERT_FALSE(refused) << c.what;
        EXPECT_FALSE(refused.error().message.isEmpty()) << c.what;
    }
    EXPECT_TRUE(log_rows().isEmpty());
    // The one employee is the operator who logged in; a second row would mean the registration had
    // been carried out.
    EXPECT_EQ(server.rows(QStringLiteral("员工表"), {QStringLiteral("用户名")}).size(), 1);
}

TEST_F(ServerLink, RequestsWithoutSessionAreRefused) {
    // Only the desk's copy of the token is dropped. The log line itself is well formed, so the
    // refusal comes from the missing token alone.
    session().token.clear();
    const auto refused = send(log_line(QStringLiteral("act")));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("请先登录"));
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(ServerLink, OperationIsAppliedWholeOrNotAtAll) {
    bool mirrored = false;
    WriteOperation refused(session());
    refused.add_text(log_line(QStringLiteral("第一笔")));
    refused.add_text(build_request_text(1, {session().account, session().store})); // wrong field count
    // The callback runs only after a commit that succeeded. The flag is shared with the sale at
    // the end, so it has to be still false here for that later check to mean anything.
    refused.after_commit([&] { mirrored = true; });
    EXPECT_FALSE(refused.commit());
    EXPECT_TRUE(log_rows().isEmpty());
    EXPECT_FALSE(mirrored);

    WriteOperation banned(session());
    banned.add_text(log_line(QStringLiteral("第一笔")));
    // The word is sent in lower case and the message names it in capitals, so the match ignores
    // case. The valid line before it is dropped with the batch.
    banned.add_text(log_line(QStringLiteral("select")));
    const auto refusal = banned.commit();
    ASSERT_FALSE(refusal);
    EXPECT_TRUE(log_rows().isEmpty());
    EXPECT_EQ(refusal.error().message, QStringLiteral("包含系统屏蔽字:  SELECT  请删除！"));

    WriteOperation unholdable(session());
    unholdable.add_text(log_line(QStringLiteral("第一笔")));
    // The log key is account, store and table name run together: acct1, 总店, 操作日志表. The character 𠮷
    // is U+20BB7, which takes two UTF-16 units in a QString, and the message must still show it
    // whole.
    unholdable.add(command::add_log_line, {{QStringLiteral("日志表"), QStringLiteral("acct1总店操作日志表")},
                                           {QStringLiteral("行为"), QStringLiteral("会员办理:王𠮷")},
                                           {QStringLiteral("金额"), QStringLiteral("0")}});
    const auto unheld = unholdable.commit();
    ASSERT_FALSE(unheld);
    EXPECT_EQ(unheld.error().message, QStringLiteral("行为包含无法保存的字符：𠮷"));
    EXPECT_TRUE(log_rows().isEmpty());

    // Both ways of adding a request, ready text and named fields, go into one batch and are stored
    // in the order they were added.
    WriteOperation sale(session());
    sale.add_text(log_line(QStringLiteral("第一笔")));
    sale.add(command::add_log_line, {{QStringLiteral("日志表"), QStringLiteral("acct1总店操作日志表")},
                                     {QStringLiteral("行为"), QStringLiteral("第二笔")},
                                     {QStringLiteral("金额"), QStringLiteral("0")}});
    sale.after_commit([&] { mirrored = true; });
    EXPECT_TRUE(sale.commit());
    EXPECT_TRUE(mirrored);
    ASSERT_EQ(log_rows().size(), 2);
    EXPECT_EQ(log_rows()[1][1], QStringLiteral("第二笔"));
}

TEST_F(ServerLink, RepeatedRequestIdIsAppliedOnce) {
    // Built once and sent twice, so both sends carry the same id; building it again with a new id
    // would store a second line.
    const WireValues packet = make_request_packet(log_line(QStringLiteral("一次")), session().token, "id-1");
    ASSERT_TRUE(connect_server());
    for (int i = 0; i < 2; ++i) {
        WireValues reply;
        ASSERT_TRUE(server_client().send_and_receive(packet, reply));
        // The repeat is answered with success too, although it writes nothing. A desk that lost
        // the first reply can therefore send the same packet again and still learn that the write
        // was done.
        EXPECT_EQ(reply[0].as_text(), reply::kOk);
    }
    EXPECT_EQ(log_rows().size(), 1);
}

TEST_F(ServerLink, APacketSentAheadIsAnsweredInTurn) {
    const auto log_packet = [this](const char* action, const QByteArray& id) {
        return make_request_packet(log_line(QString::fromUtf8(action)), session().token, id);
    };
    const WireValues login =
        make_request_packet(request_text(session(), command::login, login_fields(QStringLiteral("pw123"))), session().token, "id-login");
    // Tells the login's reply from a log line's by its content: it must hold records with the
    // operator's name. A reply left over from another packet would fail here, so true means that
    // requests and replies are still in step.
    const auto logs_in = [&login] {
        WireValues reply;
        if (!server_client().send_and_receive(login, reply) || reply.size() < reply::kMinimumValues)
            return false;
        const auto records = RecordSet::decode(reply[4].bytes);
        return records && records->field(QStringLiteral("姓名")) == QStringLiteral("老板");
    };
    ASSERT_TRUE(connect_server());
    // Taken by the same packet, which is not sent again: the next request has its own reply.
    const WireValues ahead = log_packet("先发", "id-ahead");
    ASSERT_TRUE(server_client().send_ahead(ahead));
    WireValues reply;
    ASSERT_TRUE(server_client().send_and_receive(ahead, reply));
    EXPECT_EQ(reply[0].as_text(), reply::kOk);
    EXPECT_TRUE(logs_in());
    // Left untaken: its reply is dropped before another packet's is waited for.
    ASSERT_TRUE(server_client().send_ahead(log_packet("没人取", "id-dropped")));
    EXPECT_TRUE(logs_in());
    // Two packets go ahead in a row, so two untaken replies are waiting when the login asks for
    // its own.
    ASSERT_TRUE(server_client().send_ahead(log_packet("又没人取", "id-dropped-too")));
    ASSERT_TRUE(server_client().send_ahead(log_packet("后发", "id-after")));
    EXPECT_TRUE(logs_in());
    QStringList actions;
    for (const QStringList& row : log_rows())
        actions << row[1];
    // Leaving a reply untaken does not undo its write: all four lines are stored, in the order
    // they were sent.
    EXPECT_EQ(actions, (QStringList{"先发", "没人取", "又没人取", "后发"}));
}

TEST_F(ServerLink, BadFramesCloseOnlyThatConnection) {
    // The first payload is framed properly but cannot be decoded. The second announces 0x7fffffff,
    // or 2147483647, bytes and sends 64, so the server has to give up on the length instead of
    // waiting for the rest. The third decodes into values but is no request, and is the one case
    // that gets an answer.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage payload", frame_payload("not a packet")},
        {"oversized frame", QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(64, 'x')},
        {"wrong packet", frame_payload(encode_values({WireValue::text("x")}))},
    };
    for (const auto& c : cases) {
        QTcpSocket bad;
        bad.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(bad.waitForConnected(2000));
        bad.write(c.bytes);
        bad.waitForBytesWritten(2000);
        if (QByteArray(c.what) == "wrong packet") {
            ASSERT_TRUE(bad.waitForReadyRead(2000)) << c.what; // answered with an error status
            FrameReader reader;
            reader.append(bad.readAll());
            const auto payload = reader.next();
            ASSERT_TRUE(payload);
            EXPECT_EQ(decode_values(*payload)->at(0).as_text(), reply::kError);
        } else {
            // The close may arrive during the wait for the write. waitForDisconnected() returns
            // false on a socket that is already unconnected, so the state is looked at first.
            EXPECT_TRUE(bad.state() == QAbstractSocket::UnconnectedState || bad.waitForDisconnected(3000)) << c.what;
        }
        // Goes over the desk's own connection, not the bad socket, and leaves one log line per
        // case, which makes the three rows counted at the end.
        ASSERT_TRUE(send(log_line(QString::fromLatin1(c.what)))) << "server stopped serving after " << c.what;
    }
    EXPECT_EQ(log_rows().size(), 3);
}

TEST_F(ServerLink, ExitHandlerWritesTheOnlineMarker) {
    exit_handler(session());
    EXPECT_EQ(read_marker(), "0");
    // 207 ended the session on the server.
    EXPECT_FALSE(send(log_line(QStringLiteral("after exit"))));

    // With the server gone the exit cannot be reported, and the marker becomes -1 instead of 0.
    server.stop();
    exit_handler(session());
    EXPECT_EQ(read_marker(), "-1");

    session().offline = true;
    // The marker of the exit before is removed, so "missing" afterwards shows that an offline exit
    // writes none.
    QFile::remove(online_marker_path());
    exit_handler(session());
    EXPECT_EQ(read_marker(), "missing");
}

TEST(ServerDown, ConnectServerTriesTwiceThenGivesTheMessage) {
    TestServer server; // not started: nothing listens on its port
    server.point_client_here();
    // Has to follow point_client_here(), whose port it replaces.
    qputenv("QELMAR_SERVER_PORT", "1");
    MessageRecorder recorder;
    QElapsedTimer timer;
    timer.start();
    const auto connected = connect_server();
    // A loopback port without a listener refuses at once, so a single try would return well before
    // 100 ms; the time comes from waiting between tries.
    EXPECT_GE(timer.elapsed(), 100);
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().message, kConnectFailedMessage);
    const auto reply = request_record_set(program_session(), command::display_settings);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, kConnectFailedMessage);
    EXPECT_TRUE(recorder.messages.isEmpty()); // the data layer shows nothing itself
}

TEST(ShortReplies, ResendsAreBoundedAndOutputsCleared) {
    // A peer that answers every request with a reply of two values.
    RawPeer peer([](int fd) {
        char header[4];
        // Each frame is a 4-byte big-endian length and then the body. MSG_WAITALL waits for the
        // full count, and anything less, as when the desk hangs up, ends the loop.
        while (::recv(fd, header, 4, MSG_WAITALL) == 4) {
            QByteArray body(qFromBigEndian<quint32>(header), '\0');
            if (::recv(fd, body.data(), body.size(), MSG_WAITALL) != body.size())
                return;
            const QByteArray reply = frame_payload(encode_values({WireValue::text("a"), WireValue::text("b")}));
            ::send(fd, reply.constData(), reply.size(), 0);
        }
    }, false, 10);
    // Never started; it only supplies the desk's settings, and its port is replaced by the peer's
    // below.
    TestServer settings;
    settings.point_client_here();
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(peer.port()));
    MessageRecorder recorder;
    // Stands for the answer to an earlier request. It must be gone after the failure, or a window
    // reading the shared record set would take the old name for the new reply.
    record_set_object() = RecordSet({QStringLiteral("姓名")}, {{QStringLiteral("上一次")}});
    const auto reply = request_record_set(program_session(), command::display_settings);
    ASSERT_FALSE(reply);
    EXPECT_EQ(record_set_object().field(QStringLiteral("姓名")), QString());
    // The resends' notice comes back with the failure, for the window to tell once.
    EXPECT_EQ(reply.error().notice, QStringLiteral("再次解析 "));
    EXPECT_EQ(reply.error().message, kConnectFailedMessage);
    EXPECT_TRUE(recorder.messages.isEmpty());
    // Counts connections, not requests: the peer answers as many requests on one connection as
    // arrive.
    EXPECT_LE(peer.accepted(), 4);
    // No fixture closes the connection here, and the peer's loop waits for the next request until
    // the desk hangs up, so this comes before the peer is destroyed.
    disconnect_server();
}
