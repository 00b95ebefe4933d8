// The front desk's data layer against the real qelmar-server.
#include "data/exit_handler.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "data/wire_codec.h"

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
const QStringList kLogFields{"时间", "行为", "金额", "操作员", "类型", "授权账号", "授权门店", "提成人员"};

class ServerLink : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(log_in_test_store(server));
    }
    void TearDown() override { disconnect_server(); }
    QList<QStringList> log_rows() { return server.rows(QStringLiteral("操作日志表"), kLogFields); }

    TestServer server;
    MessageRecorder recorder;
};

QByteArray read_marker() { return file_bytes(online_marker_path(), "missing"); }
} // namespace

TEST_F(ServerLink, LoginReplyIsReadByFieldName) {
    const auto reply = request_record_set(
        build_request_text(222, identity_fields() + QStringList{QStringLiteral("boss"), QStringLiteral("pw123")}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->field(QStringLiteral("姓名")), QStringLiteral("老板"));
    EXPECT_EQ(record_set_object().field(QStringLiteral("职务")), QStringLiteral("管理"));
    const auto wrong = request_record_set(
        build_request_text(222, identity_fields() + QStringList{QStringLiteral("boss"), QStringLiteral("nope")}));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->field(QStringLiteral("姓名")), QString());
}

TEST_F(ServerLink, LogLineIsStoredWithTheStoreKeys) {
    ASSERT_TRUE(send_without_reply(log_line(QStringLiteral("会员办理:张三"), QStringLiteral("12.5"))));
    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"2026-12-31 10:00:00", "会员办理:张三", "12.5", "老板", "系统", "acct1", "总店", ""}));
}

TEST_F(ServerLink, RefusedWritesReportFailureAndChangeNothing) {
    struct Case {
        const char* what;
        QString text;
    };
    const QString a = runtime().store_account, s = runtime().store_name;
    const QList<Case> cases{
        {"log key of another store", build_request_text(1, {a, s, QStringLiteral("x店操作日志表"), "t", "act", "1", "op", "ty", a, s})},
        {"identity of another store",
         log_line(QStringLiteral("act"), QStringLiteral("0"), QStringLiteral("other"), QStringLiteral("别店"))},
        {"unknown command", build_request_text(9999, identity_fields())},
        {"wrong field count", build_request_text(1, identity_fields())},
        {"registration without manager approval",
         build_request_text(224, {a, s, QStringLiteral("new"), QStringLiteral("p"), QStringLiteral("n"), QStringLiteral("员工"), a, s})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(send_without_reply(c.text)) << c.what;
        EXPECT_FALSE(last_reply_message().isEmpty()) << c.what;
    }
    EXPECT_TRUE(log_rows().isEmpty());
    EXPECT_EQ(server.rows(QStringLiteral("员工表"), {QStringLiteral("用户名")}).size(), 1);
}

TEST_F(ServerLink, RequestsWithoutSessionAreRefused) {
    runtime().session_token.clear();
    EXPECT_FALSE(send_without_reply(log_line(QStringLiteral("act"))));
    EXPECT_EQ(last_reply_message(), QStringLiteral("请先登录"));
    EXPECT_TRUE(log_rows().isEmpty());
}

TEST_F(ServerLink, OperationIsAppliedWholeOrNotAtAll) {
    WriteOperation refused;
    refused.add(log_line(QStringLiteral("第一笔")));
    refused.add(build_request_text(1, identity_fields())); // wrong field count
    EXPECT_FALSE(refused.commit());
    EXPECT_TRUE(log_rows().isEmpty());

    WriteOperation banned;
    banned.add(log_line(QStringLiteral("第一笔")));
    banned.add(log_line(QStringLiteral("select")));
    EXPECT_FALSE(banned.commit());
    EXPECT_TRUE(log_rows().isEmpty());
    EXPECT_EQ(recorder.messages.last(), QStringLiteral("包含系统屏蔽字:  SELECT  请删除！"));

    WriteOperation sale;
    sale.add(log_line(QStringLiteral("第一笔")));
    sale.add(log_line(QStringLiteral("第二笔")));
    EXPECT_TRUE(sale.commit());
    ASSERT_EQ(log_rows().size(), 2);
    EXPECT_EQ(log_rows()[1][1], QStringLiteral("第二笔"));
}

TEST_F(ServerLink, RepeatedRequestIdIsAppliedOnce) {
    const WireValues packet = make_request_packet(log_line(QStringLiteral("一次")), runtime().session_token, "id-1");
    ASSERT_TRUE(connect_server());
    for (int i = 0; i < 2; ++i) {
        WireValues reply;
        ASSERT_TRUE(server_client().send_and_receive(packet, reply));
        EXPECT_EQ(reply[0].as_text(), reply::kOk);
    }
    EXPECT_EQ(log_rows().size(), 1);
}

TEST_F(ServerLink, BadFramesCloseOnlyThatConnection) {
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
            EXPECT_TRUE(bad.state() == QAbstractSocket::UnconnectedState || bad.waitForDisconnected(3000)) << c.what;
        }
        ASSERT_TRUE(send_without_reply(log_line(QString::fromLatin1(c.what)))) << "server stopped serving after " << c.what;
    }
    EXPECT_EQ(log_rows().size(), 3);
}

TEST_F(ServerLink, ExitHandlerWritesTheOnlineMarker) {
    exit_handler();
    EXPECT_EQ(read_marker(), "0");
    // 207 ended the session on the server.
    EXPECT_FALSE(send_without_reply(log_line(QStringLiteral("after exit"))));

    server.stop();
    recorder.messages.clear();
    exit_handler();
    EXPECT_EQ(read_marker(), "-1");

    runtime().offline_mode = true;
    QFile::remove(online_marker_path());
    exit_handler();
    EXPECT_EQ(read_marker(), "missing");
    runtime().offline_mode = false;
}

TEST(ServerDown, ConnectServerTriesTwiceThenShowsTheMessage) {
    TestServer server; // not started: nothing listens on its port
    server.point_client_here();
    qputenv("QELMAR_SERVER_PORT", "1");
    MessageRecorder recorder;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(connect_server());
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_FALSE(runtime().connected);
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    EXPECT_FALSE(request_record_set(build_request_text(225, identity_fields())));
}

TEST(ShortReplies, ResendsAreBoundedAndOutputsCleared) {
    // A peer that answers every request with a reply of two values.
    RawPeer peer([](int fd) {
        char header[4];
        while (::recv(fd, header, 4, MSG_WAITALL) == 4) {
            QByteArray body(qFromBigEndian<quint32>(header), '\0');
            if (::recv(fd, body.data(), body.size(), MSG_WAITALL) != body.size())
                return;
            const QByteArray reply = frame_payload(encode_values({WireValue::text("a"), WireValue::text("b")}));
            ::send(fd, reply.constData(), reply.size(), 0);
        }
    }, false, 10);
    TestServer settings;
    settings.point_client_here();
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(peer.port()));
    MessageRecorder recorder;
    record_set_object() = RecordSet({QStringLiteral("姓名")}, {{QStringLiteral("上一次")}});
    EXPECT_FALSE(request_record_set(build_request_text(225, identity_fields())));
    EXPECT_EQ(record_set_object().field(QStringLiteral("姓名")), QString());
    EXPECT_EQ(recorder.messages.count(QStringLiteral("再次解析 ")), 2);
    EXPECT_LE(peer.accepted(), 4);
    disconnect_server();
}
