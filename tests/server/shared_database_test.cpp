// Two qelmar-server processes on one PostgreSQL database: many front desks raising the same day line
// and spending the same message count at once lose none of their changes.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/wire_codec.h"

#include "support/qt_app.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr int kDesks = 8;
constexpr int kSalesPerDesk = 25;
const QString kDate = QStringLiteral("2026年1月2日");

// A second server process on the same database as `server`; its port, or 0.
quint16 start_second_server(QProcess& process, const TestServer& server) {
    process.setProcessEnvironment(server.environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QELMAR_SERVER_PATH), {});
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    return line.startsWith("listening on ") ? quint16(line.mid(13).toUInt()) : 0;
}

// One card issue's cash takings and its welcome message, as two requests so that neither one's row
// lock orders the other.
QList<WireValues> sale_packets(int desk, int sale) {
    const StoreSession& session = program_session();
    const QString a = session.account, s = session.store;
    const QString id = QStringLiteral("%1-%2-").arg(desk).arg(sale);
    const QString text = QString::fromLatin1(QStringLiteral("欢迎光临").toUtf8().toPercentEncoding());
    return {make_request_packet(build_request_text(198, {a, s, QStringLiteral("10"), a, s, kDate}),
                                session.token, (id + u'd').toLatin1()),
            make_request_packet(build_request_text(8, {a, s, text, QStringLiteral("13800000000"), a, s}),
                                session.token, (id + u'm').toLatin1())};
}

using DeskPackets = std::function<QList<WireValues>(int desk, int sale)>;

// Sends every desk's requests at once and counts the OK replies.
int run_desks(const QList<quint16>& ports, const DeskPackets& packets = sale_packets) {
    std::vector<std::unique_ptr<QTcpSocket>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), ports[desk % ports.size()]);
        if (!socket->waitForConnected(5000))
            return -1;
        for (int sale = 0; sale < kSalesPerDesk; ++sale)
            for (const WireValues& packet : packets(desk, sale))
                socket->write(frame_payload(encode_values(packet)));
        desks.push_back(std::move(socket));
    }
    std::vector<FrameReader> readers(kDesks);
    std::vector<int> replies(kDesks, 0);
    const int requests_per_desk = int(packets(0, 0).size()) * kSalesPerDesk;
    int ok = 0, answered = 0;
    const QDeadlineTimer deadline(60000);
    while (answered < kDesks * requests_per_desk && !deadline.hasExpired()) {
        for (int desk = 0; desk < kDesks; ++desk) {
            QTcpSocket& socket = *desks[desk];
            socket.waitForBytesWritten(0);
            if (replies[desk] == requests_per_desk || !socket.waitForReadyRead(20))
                continue;
            readers[desk].append(socket.readAll());
            while (const auto payload = readers[desk].next()) {
                const auto reply = decode_values(*payload);
                ok += reply && reply->value(0).as_text() == reply::kOk;
                ++replies[desk];
                ++answered;
            }
        }
    }
    return ok;
}
} // namespace

TEST(SharedDatabase, ConcurrentSalesThroughTwoServersLoseNoIncrement) {
    if (qEnvironmentVariableIntValue("QELMAR_TEST_PG_PORT") == 0)
        GTEST_SKIP() << "needs the PostgreSQL cluster of the test run";
    test_application();
    qputenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT", "10000"); // read by both servers as they start
    TestServer server;
    QProcess second;
    const bool started = server.start();
    const quint16 second_port = started ? start_second_server(second, server) : 0;
    qunsetenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT");
    ASSERT_NE(second_port, 0);
    ASSERT_TRUE(log_in_test_store(server));

    const int sales = kDesks * kSalesPerDesk;
    EXPECT_EQ(run_desks({server.port(), second_port}), 2 * sales);

    const auto day = server.rows(QStringLiteral("账目数据"),
                                 {QStringLiteral("日期"), QStringLiteral("新增会员"), QStringLiteral("现金笔数"),
                                  QStringLiteral("现金金额")});
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].join(u' ').toStdString(),
              QStringList({kDate, QString::number(sales), QString::number(sales), QString::number(sales * 10)})
                  .join(u' ')
                  .toStdString());
    const auto quota = server.rows(QStringLiteral("门店短信"), {QStringLiteral("短信条数")});
    ASSERT_EQ(quota.size(), 1);
    EXPECT_EQ(quota[0][0].toStdString(), QString::number(10000 - sales).toStdString());
    EXPECT_EQ(server.rows(QStringLiteral("短信发件箱"), {QStringLiteral("条数")}).size(), sales);

    second.terminate();
    second.waitForFinished(3000);
}

TEST(SharedDatabase, ConcurrentRenewalsOfOneCardThroughTwoServersAllAdd) {
    if (qEnvironmentVariableIntValue("QELMAR_TEST_PG_PORT") == 0)
        GTEST_SKIP() << "needs the PostgreSQL cluster of the test run";
    test_application();
    TestServer server;
    QProcess second;
    const quint16 second_port = server.start() ? start_second_server(second, server) : 0;
    ASSERT_NE(second_port, 0);
    ASSERT_TRUE(log_in_test_store(server));
    const QString a = program_session().account, s = program_session().store;
    ASSERT_TRUE(server.insert_row(QStringLiteral("项目设置表"),
                                  {"卡种名称", "卡种使用期限", "卡种包含项目", "卡类型", "授权账号", "授权门店"},
                                  {"储值卡", "0", "A:1&丨", "储值卡", a, s}));
    ASSERT_TRUE(server.insert_row(QStringLiteral("会员资料表"), {"卡号", "卡类型", "到期日期", "包含项目", "卡片余额", "授权账号", "授权门店"},
                                  {"8001", "储值卡", "2030年1月1日", "A:0&丨", "0", a, s}));
    const DeskPackets renewal = [&](int desk, int sale) {
        const QString text = build_request_text(70, {a, s, QStringLiteral("储值卡"), QStringLiteral("10"), a, s, "8001"});
        return QList<WireValues>{make_request_packet(text, program_session().token,
                                                     QStringLiteral("r%1-%2").arg(desk).arg(sale).toLatin1())};
    };
    const int renewals = kDesks * kSalesPerDesk;
    EXPECT_EQ(run_desks({server.port(), second_port}, renewal), renewals);
    const auto card = server.rows(QStringLiteral("会员资料表"), {"包含项目", "卡片余额"});
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card[0].join(u' ').toStdString(),
              (QStringLiteral("A:%1&丨 %2").arg(renewals).arg(renewals * 10)).toStdString());
    second.terminate();
    second.waitForFinished(3000);
}
