// The batch outbound against the real qelmar-server: the quantities it takes, the manager check, one
// operation for every row and the log, and the printed form "商品出库单".
#include "goods/goods_outbound_window.h"

#include "core/text_helpers.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "sales/staff_store.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Drives the outbound window through its own boxes and buttons and compares what the server, the
// local tables, the printer pages and the message recorder hold afterwards. Both sides start with
// the same two goods, put in before a window is built, so that the window lists them and any later
// difference comes from the outbound. An accepted outbound has to change the stock, the log and
// the paper together; a refused one has to change none of them. The last test leaves the window
// out and sends the operation straight to the server.
const QStringList kGoodsFields{"分类", "类目", "条码", "商品名称", "商品单价", "商品库存", "授权账号", "授权门店"};
// The order counts: index 0 is 可乐 and index 1 is 衬衫 in the goods box and in the stock lists. The
// shirts' stock of 5 is the limit the quantity cases work against.
const QList<QStringList> kGoods{{"有条码商品", "", "690001", "可乐", "3", "100", "acct1", "总店"},
                                {"无条码商品", "衣服", "", "衬衫", "88", "5", "acct1", "总店"}};
const QStringList kLogFields{"行为", "金额", "类型", "授权账号", "授权门店"};

class GoodsOutboundTest : public PrintingStoreTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before anything is seeded.
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        ASSERT_TRUE(server.insert_rows(table_names::goods, kGoodsFields, kGoods));
        for (const QStringList& row : kGoods)
            ASSERT_TRUE(seed_local_row(table_names::goods, kGoodsFields, row));
    }
    QList<QStringList> server_stock() { return server.rows(table_names::goods, {"商品名称", "商品库存"}); }
    QList<QStringList> local_stock() { return local_rows(table_names::goods, {"商品名称", "商品库存"}); }
    // 3 可乐 and 2 衬衫 on the list.
    void fill(GoodsOutboundWindow& window) {
        // Each click adds the goods chosen at that moment, so index and quantity are set before
        // it. The password stays empty for the caller to type.
        for (const auto& [index, quantity] : QList<std::pair<int, QString>>{{0, "3"}, {1, "2"}}) {
            window.goods_box()->setCurrentIndex(index);
            window.quantity_box()->setText(quantity);
            window.add_button()->click();
        }
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(GoodsOutboundTest, OnlyWholeQuantitiesWithinTheListedStockJoinTheList) {
    GoodsOutboundWindow window(session());
    EXPECT_EQ(window.goods_box()->itemText(1), "衬衫（库存:5）");
    const QString whole = QStringLiteral("出库数量必须是不小于1的整数！");
    // One window serves all the cases, so the list carries over from case to case. The first four
    // leave it empty, then 3 and 2 more make 5, the whole stock; 1 more would make 6 and is
    // refused with the row still at 5.
    const QList<std::tuple<QString, QString, QList<QStringList>>> cases{
        {"0", whole, {}},
        {"1.5", whole, {}},
        {"两件", whole, {}},
        {"6", "数量超出库存范围！商品:衬衫 库存:5", {}},
        {"3", "", {{"衬衫", "5", "3"}}},
        {"2", "", {{"衬衫", "5", "5"}}}, // the same goods again: the sum
        {"1", "数量超出库存范围！商品:衬衫 库存:5", {{"衬衫", "5", "5"}}},
    };
    for (const auto& [quantity, message, listed] : cases) {
        SCOPED_TRACE(quantity.toStdString());
        recorder.messages.clear();
        window.goods_box()->setCurrentIndex(1);
        window.quantity_box()->setText(quantity);
        window.add_button()->click();
        EXPECT_EQ(recorder.messages, message.isEmpty() ? QStringList() : QStringList{message});
        // The three columns are the name, the listed stock and the quantity. The stock column
        // stays at 5 while the quantity grows, as nothing is taken out before the confirmation.
        EXPECT_EQ(list_rows(*window.outbound_list(), 3), listed);
    }
}

TEST_F(GoodsOutboundTest, TheOutboundLowersEveryRowLogsAndPrintsTheForm) {
    GoodsOutboundWindow window(session());
    fill(window);
    window.password_box()->setText(QStringLiteral("pw123"));
    window.confirm_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"出库成功！"});
    // 100 - 3 leaves 97 可乐 and 5 - 2 leaves 3 衬衫, on the server and in the local table alike.
    const QList<QStringList> stock{{"可乐", "97"}, {"衬衫", "3"}};
    EXPECT_EQ(server_stock(), stock);
    EXPECT_EQ(local_stock(), stock);
    // Two goods go out but one log row is written, with the amount 0 since no money moves.
    const QList<QStringList> log{{"商品批量出库", "0", "系统设置", "acct1", "总店"}};
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), log);
    EXPECT_EQ(local_rows(table_names::operation_log, kLogFields), log);
    // value() gives an empty text when nothing was printed, so the comparison below fails instead
    // of reading past the end.
    const QString printed = window.print_device().pages().value(0).value(0).text;
    // The printed time can't be known beforehand, so it is taken from the page and put into the
    // expected text; everything around it is compared exactly.
    const QString time = quote_text(printed, QStringLiteral("时间: "), QStringLiteral("\r\n"));
    EXPECT_EQ(printed, "门店名称:总店\r\n" + QString(32, u'*') + "\r\n商品出库单\r\n商品:可乐 原有:100 出库:3\r\n"
                           "商品:衬衫 原有:5 出库:2\r\n时间: " + time + "\r\n出库员: 老板\r\n请保留出库单已备核算\r\n\r\n");
    // The emptied list and password keep a second click from sending the same outbound again, and
    // the goods box already shows the lowered stock.
    EXPECT_EQ(window.outbound_list()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.password_box()->text().isEmpty());
    EXPECT_EQ(window.goods_box()->itemText(0), "可乐（库存:97）");
    EXPECT_TRUE(window.confirm_button()->isEnabled());
}

TEST_F(GoodsOutboundTest, RefusedOutboundsLowerNothing) {
    struct Case {
        const char* what;
        bool fill;
        QString password;
        bool shirts_sold_meanwhile;
        QString message;
    };
    // The case with the sale stands last because the server keeps its lowered stock: a case after
    // it would find 1 shirt instead of 5.
    const QList<Case> cases{
        {"no password", true, "", false, "请输入管理员密码！"},
        {"an empty list", false, "pw123", false, "请先加入出库的商品！"},
        {"a wrong password", true, "wrong", false, kWrongManagerPassword},
        // The first row could be taken out, the second no longer: neither is.
        {"one row above the stock by now", true, "pw123", true, "数量超出库存范围！商品:衬衫 库存:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        // Built before the sale below, so the window still lists 5 shirts and lets 2 of them join;
        // only the server can notice the shortage.
        GoodsOutboundWindow window(session());
        if (c.fill)
            fill(window);
        if (c.shirts_sold_meanwhile) {
            WriteOperation sale(session());
            // Selling 4 of the 5 shirts leaves 1, fewer than the 2 on the list, while the 3 可乐
            // would still be covered.
            sale.add(command::sell_goods, {{"商品名称", "衬衫"}, {"数量", "4"}, {"离线", ""}});
            ASSERT_TRUE(sale.commit());
        }
        // Taken after the sale, so that the sale's own lowering isn't counted as a change by the
        // outbound.
        const auto before = server_stock();
        window.password_box()->setText(c.password);
        window.confirm_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_EQ(server_stock(), before);
        // The local table keeps its seeded numbers even in the sale case, since that sale is sent
        // to the server alone.
        EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "100"}, {"衬衫", "5"}}));
        EXPECT_TRUE(server.rows(table_names::operation_log, kLogFields).isEmpty());
        EXPECT_TRUE(window.print_device().pages().value(0).isEmpty());
        // A refusal keeps the listed rows, so the operator can correct the password or a quantity
        // and try again.
        EXPECT_EQ(window.outbound_list()->topLevelItemCount(), c.fill ? 2 : 0);
    }
}

TEST_F(GoodsOutboundTest, AnOutboundNeedsAFreshManagerCheck) {
    WriteOperation operation(session());
    // The quantity is within the stock and no password was checked before, so the missing manager
    // check is what stands in the way.
    operation.add(command::goods_outbound, {{"商品名称", "衬衫"}, {"数量", "1"}});
    const auto refused = operation.commit();
    ASSERT_FALSE(refused);
    EXPECT_EQ(server_stock().value(1), (QStringList{"衬衫", "5"}));
}
