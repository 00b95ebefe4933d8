// Two qelmar-server processes on one PostgreSQL database: many front desks raising the same day line
// and spending the same message count at once lose none of their changes.
#include "desk_sales.h"

#include "support/qt_app.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Lets many desks sell at the same time through two server processes on one database, then
// compares the stored totals with the sum of all the sales. Each test starts a TestServer and,
// with the same environment, a second process whose port it reads from that process's first output
// line; run_desks then spreads the packets over both ports. An update that reads a value and
// writes it back without holding the row would show up as a total that is too low. Both tests are
// skipped unless a PostgreSQL port is set.
constexpr int kDesks = 8;
constexpr int kSalesPerDesk = 25;

// A second server process on the same database as `server`; its port, or 0.
quint16 start_second_server(QProcess& process, const TestServer& server) {
    // The environment carries the database settings, which is what makes the two processes share
    // their data.
    process.setProcessEnvironment(server.environment());
    // Errors of the child go to the test's own error output, so the pipe holds only standard
    // output and the port line can't be mixed up with a warning.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QELMAR_SERVER_PATH), {});
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a newline. When the process ends or
    // is silent for 10 seconds, the loop stops without one and the result is 0.
    while (!out.contains('\n') && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    // "listening on " has 13 characters, so "listening on 40123" gives 40123. A text that is no
    // number gives 0 as well.
    return line.startsWith("listening on ") ? quint16(line.mid(13).toUInt()) : 0;
}
} // namespace

TEST(SharedDatabase, ConcurrentSalesThroughTwoServersLoseNoIncrement) {
    // An unset variable also reads as 0.
    if (qEnvironmentVariableIntValue("QELMAR_TEST_PG_PORT") == 0)
        GTEST_SKIP() << "needs the PostgreSQL cluster of the test run";
    test_application();
    // Must be set before either server starts. The quota is far above the 200 sales, so no sale is
    // turned down for want of messages.
    qputenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT", "10000"); // read by both servers as they start
    TestServer server;
    QProcess second;
    const bool started = server.start();
    const quint16 second_port = started ? start_second_server(second, server) : 0;
    // Removed before the ASSERT below, so a failed start can't leave the setting behind for later
    // tests in this process.
    qunsetenv("QELMAR_SERVER_SMS_QUOTA_DEFAULT");
    ASSERT_NE(second_port, 0);
    ASSERT_TRUE(log_in_test_store(server));

    const int sales = kDesks * kSalesPerDesk;
    // 8 desks with 25 sales make 200 sales, and the expected result is two for each of them, 400
    // in all.
    EXPECT_EQ(run_desks({server.port(), second_port}, kDesks, kSalesPerDesk), 2 * sales);
    EXPECT_EQ(sale_sums(server).toStdString(), expected_sales(sales, 10000).toStdString());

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
    // The card type contains A:1 and the member starts with A:0 and a balance of 0, so what the
    // card holds at the end comes from the renewals alone.
    ASSERT_TRUE(server.insert_row(QStringLiteral("项目设置表"),
                                  {"卡种名称", "卡种使用期限", "卡种包含项目", "卡类型", "授权账号", "授权门店"},
                                  {"储值卡", "0", "A:1&丨", "储值卡", a, s}));
    ASSERT_TRUE(server.insert_row(QStringLiteral("会员资料表"), {"卡号", "卡类型", "到期日期", "包含项目", "卡片余额", "授权账号", "授权门店"},
                                  {"8001", "储值卡", "2030年1月1日", "A:0&丨", "0", a, s}));
    // Every renewal has an id of its own, such as r3-7, so none is taken for a repeat and passed
    // over.
    const DeskPackets renewal = [&](int desk, int sale) {
        const QString text = build_request_text(70, {a, s, QStringLiteral("储值卡"), QStringLiteral("10"), a, s, "8001"});
        return QList<WireValues>{make_request_packet(text, program_session().token,
                                                     QStringLiteral("r%1-%2").arg(desk).arg(sale).toLatin1())};
    };
    const int renewals = kDesks * kSalesPerDesk;
    EXPECT_EQ(run_desks({server.port(), second_port}, kDesks, kSalesPerDesk, renewal), renewals);
    const auto card = server.rows(QStringLiteral("会员资料表"), {"包含项目", "卡片余额"});
    ASSERT_EQ(card.size(), 1);
    // 200 renewals of 10 must give "A:200&丨 2000". All of them change the same row, so two servers
    // working from the same old value would leave both figures short.
    EXPECT_EQ(card[0].join(u' ').toStdString(),
              (QStringLiteral("A:%1&丨 %2").arg(renewals).arg(renewals * 10)).toStdString());
    second.terminate();
    second.waitForFinished(3000);
}
