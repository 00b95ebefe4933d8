// The platform's purchases, fetched by the real qelmar-server as the lists are asked for: each order
// stored once, and a source that is down or slow leaves the list answering from the table.
#include "groupbuy/online_purchase_store.h"

#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/python_server.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The rows inserted and read back in these tests follow this column order, so a new column has to
// be added to each row literal as well. The order numbers the platform sends are not among these
// columns.
const QStringList kStoredFields{"购买日期", "购买项目", "项目价格", "卡号", "购买人预留信息", "是否验证", "授权账号", "授权门店"};

// Reads the result without checking it, so callers assert that the listing succeeded first.
QStringList items_of(const Result<QList<OnlinePurchase>>& purchases) {
    QStringList items;
    for (const OnlinePurchase& purchase : *purchases)
        items << purchase.item;
    return items;
}

class PurchaseSourceTest : public testing::Test {
protected:
    void TearDown() override {
        // The connection is dropped before the variable is removed, so that a server started by a
        // later test in this process does not find this test's source address.
        disconnect_server();
        qunsetenv("QELMAR_SERVER_ONLINE_PURCHASES_URL");
    }
    // The server started with its purchase source at `address`, one purchase already in the table.
    void start_with_source(const QString& address) {
        // Has to come before open_test_store: the server takes the address from its environment,
        // and a later change here would not reach a process already running.
        qputenv("QELMAR_SERVER_ONLINE_PURCHASES_URL", address.toUtf8());
        ASSERT_TRUE(open_test_store(server));
        ASSERT_TRUE(server.insert_row(table_names::online_purchases, kStoredFields,
                                      {"2026-12-01 09:00:00", "足疗", "50", "C1", "赵六", "否", "acct1", "总店"}));
    }
    StoreSession& session() { return program_session(); }
    // The list answers, in time, with the one purchase the table holds.
    void expect_the_table_only() {
        QElapsedTimer clock;
        clock.start();
        const auto listed = online_purchases::list(session());
        ASSERT_TRUE(listed) << listed.error().message.toStdString();
        EXPECT_EQ(items_of(listed), QStringList{"足疗"});
        // The bound lies above the five seconds a silent source may take, with three seconds to
        // spare for a loaded machine. A list that waited for the source without limit would fail
        // here.
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_EQ(server.rows(table_names::online_purchases, {"购买项目"}).size(), 1);
    }

    QApplication& app = test_application();
    TestServer server;
};
} // namespace

TEST_F(PurchaseSourceTest, EachOrderIsStoredOnceHoweverOftenItIsSent) {
    QTemporaryDir site;
    QFile answer(site.filePath(QStringLiteral("orders")));
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
    // Only A-1 and A-2 can be stored. A-3 has a word where the time belongs, and A-4 stops after
    // three of the six tab-separated fields. A-1 ends in a carriage return and line feed and the
    // others in a line feed alone; A-2 shows that an empty card number is accepted.
    answer.write(QStringLiteral("A-1\t2026-12-31 10:00:00\t按摩\t88\tC2\t李四 139\r\n"
                                "A-2\t2026-12-30 10:00:00\t洗剪吹\t30\t\t张三\n"
                                "A-3\t昨天\t淘气堡\t1\t\t坏行\n"
                                "A-4\t2026-12-30 11:00:00\t半行\n")
                     .toUtf8());
    answer.close();
    PythonServer platform;
    ASSERT_TRUE(platform.start(QStringLiteral("folder_http_server.py"), {site.path()}));
    start_with_source(platform.url(QStringLiteral("/orders")));

    // The second round gets the same answer from the platform. If orders were not recognised
    // again, it would list five purchases instead of three. The list runs from the oldest to the
    // newest, although A-1 was sent before A-2.
    for (int round = 0; round < 2; ++round) {
        const auto listed = online_purchases::list(session());
        ASSERT_TRUE(listed) << listed.error().message.toStdString();
        EXPECT_EQ(items_of(listed), (QStringList{"足疗", "洗剪吹", "按摩"}));
    }
    // Both ends of the range count: with the same day twice, the purchase at 10:00 of that day is
    // found.
    const auto between = online_purchases::between(session(), QDate(2026, 12, 31), QDate(2026, 12, 31));
    ASSERT_TRUE(between);
    EXPECT_EQ(items_of(between), QStringList{"按摩"});
    // The table keeps the order of arrival. Fetched purchases are stored as not yet verified,
    // under the account and store of the session.
    EXPECT_EQ(server.rows(table_names::online_purchases, kStoredFields),
              (QList<QStringList>{{"2026-12-01 09:00:00", "足疗", "50", "C1", "赵六", "否", "acct1", "总店"},
                                  {"2026-12-31 10:00:00", "按摩", "88", "C2", "李四 139", "否", "acct1", "总店"},
                                  {"2026-12-30 10:00:00", "洗剪吹", "30", "", "张三", "否", "acct1", "总店"}}));
}

TEST_F(PurchaseSourceTest, ASourceDownLeavesTheListAsTheTableHoldsIt) {
    // Listening briefly yields a port number that was free a moment ago; once the listener is
    // closed, a connection to it is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    start_with_source(QStringLiteral("http://127.0.0.1:%1/orders").arg(port));
    expect_the_table_only();
}

TEST_F(PurchaseSourceTest, ASlowSourceIsGivenUpAfterFiveSeconds) {
    QTcpServer slow; // takes the connection into its backlog and never answers
    ASSERT_TRUE(slow.listen(QHostAddress::LocalHost));
    start_with_source(QStringLiteral("http://127.0.0.1:%1/orders").arg(slow.serverPort()));
    expect_the_table_only();
}

TEST_F(PurchaseSourceTest, ASourceOtherThanHttpIsNotAsked) {
    start_with_source(QStringLiteral("file:///etc/passwd"));
    expect_the_table_only();
}
