// The supermarket checkout end to end against the real qelmar-server: the goods, staff and category
// tree, the cart, a walk-in sale per payment method, a member's card paying, refused sales, the
// offline road and the receipt.
#include "goods/supermarket_checkout_window.h"

#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "printing/receipt_layout.h"
#include "protocol/table_definitions.h"
#include "sales/card_password_prompt.h"
#include "sales/card_payment_store.h"
#include "sales/group_buy_entry_window.h"
#include "sales/member_store.h"

#include "support/file_helpers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QStringList kGoodsFields{"分类", "类目", "条码", "位置", "商品名称", "商品单价", "商品库存", "商品备注", "保质期",
                               "授权账号", "授权门店"};
QStringList goods_row(const QString& kind, const QString& category, const QString& code, const QString& name,
                      const QString& price, const QString& stock, const QString& account = "acct1",
                      const QString& store = "总店") {
    return {kind, category, code, "", name, price, stock, "", "", account, store};
}
// 可乐 by scanner, 衬衫 and 帽子 under 衣服, 袜子 with nothing left, and another store's goods.
QList<QStringList> shop_goods(const QString& cola_stock = "20", const QString& shirt_stock = "10") {
    return {goods_row("有条码商品", "", "690001", "可乐", "3", cola_stock),
            goods_row("无条码商品", "衣服", "", "衬衫", "88", shirt_stock),
            goods_row("无条码商品", "袜子", "", "袜子", "9", "0"),
            goods_row("有条码商品", "", "690002", "雪碧", "3", "0"),
            goods_row("无条码商品", "衣服", "", "帽子", "20.5", "3"),
            goods_row("无条码商品", "别店", "690001", "别店商品", "1", "9", "acct2", "分店")};
}
const QStringList kDayFields{"现金笔数", "现金金额", "pos笔数", "pos金额", "支付宝笔数", "支付宝金额", "微信笔数", "微信金额",
                             "团购笔数", "团购金额", "商品销售", "非会员消费数量"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "提成人员", "授权账号", "授权门店"};
const QString kStars = QString(32, u'*') + QStringLiteral("\r\n");

// The day line after one sale of `amount` per method in `methods`.
QStringList day_line_after(const QStringList& methods, const QString& amount) {
    QStringList line;
    for (const QString& method : QStringList{"现金", "刷卡", "支付宝", "微信", "团购"})
        line << (methods.contains(method) ? QStringList{"1", amount} : QStringList{"", ""});
    return line << QString::number(methods.size() * text_to_number(amount)) << "";
}

// A member sale's receipt adds the card, the amount it paid and its balance after `lines`.
QString receipt(const QString& printed, const QString& lines, const QString& total, const QString& card = {},
                const QString& balance = {}) {
    const QString time = quote_text(printed, QStringLiteral("时间: "), QStringLiteral("\r\n"));
    const QString member = card.isEmpty() ? QString()
                                          : "消费会员卡号:    " + card + "\r\n本次余额消费:    " + total + "元\r\n卡片余额:    "
                                                + balance + "元\r\n";
    return "\r\n门店名称:总店\r\n" + kStars + "消费项目:    \r\n" + lines + kStars + "\r\n" + member + "本次消费:    " + total
           + "元\r\n总消费:" + total + "\r\n时间: " + time + "\r\n收银员: 老板\r\n感谢您的光临，祝您生活愉快\r\n\r\n" + kStars
           + "\r\n";
}

QList<QStringList> tree_of(const QTreeWidget* tree) {
    QList<QStringList> branches;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree->topLevelItem(i);
        QStringList branch{top->text(0)};
        for (int child = 0; child < top->childCount(); ++child)
            branch << top->child(child)->text(0);
        EXPECT_TRUE(top->isExpanded());
        branches << branch;
    }
    return branches;
}

// "scan:CODE" types the code into the scan box and presses Enter; "pick:NAME" clicks the goods' tree entry.
void act(SupermarketCheckoutWindow& window, const QString& action) {
    const QString what = action.section(u':', 1);
    if (action.startsWith(QStringLiteral("scan:"))) {
        window.scan_box()->setText(what);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(window.scan_box(), &enter);
        return;
    }
    QTreeWidget* tree = window.category_tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int child = 0; child < tree->topLevelItem(i)->childCount(); ++child)
            if (QTreeWidgetItem* item = tree->topLevelItem(i)->child(child); item->text(0).startsWith(what + " ￥")) {
                emit tree->itemClicked(item, 0);
                return;
            }
    ADD_FAILURE() << "no tree entry " << what.toStdString();
}

class SupermarketCheckoutTest : public PrintingStoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        ASSERT_TRUE(server.add_staff("acct1", "总店", "wang", "小王", "员工", "pw9"));
        for (const QString& name : QStringList{"老板", "小王"})
            ASSERT_TRUE(seed_local_row(table_names::staff, {{"姓名", name}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
        ASSERT_TRUE(seed_local_row(table_names::staff, {{"姓名", "别店员工"}, {"授权账号", "acct2"}, {"授权门店", "分店"}}));
    }
    void seed(const QList<QStringList>& server_rows, const QList<QStringList>& local = {}) {
        ASSERT_TRUE(server.insert_rows(table_names::goods, kGoodsFields, server_rows));
        for (const QStringList& row : local.isEmpty() ? server_rows : local)
            ASSERT_TRUE(seed_local_row(table_names::goods, kGoodsFields, row));
    }
    QList<QStringList> server_stock() { return server.rows(table_names::goods, {"商品名称", "商品库存"}).mid(0, 2); }
    QList<QStringList> local_stock() { return local_rows(table_names::goods, {"商品名称", "商品库存"}).mid(0, 2); }
    QStringList server_day_line() { return server.rows(table_names::accounts, kDayFields).value(0); }
    QStringList local_day_line() { return local_rows(table_names::accounts, kDayFields).value(0); }
    QList<QStringList> server_logs() { return server.rows(table_names::operation_log, kLogFields); }
    QList<QStringList> local_logs() { return local_rows(table_names::operation_log, kLogFields); }
    // Two 可乐 scanned and one 衬衫 from the tree: 94, credited to 小王.
    void fill_sale(SupermarketCheckoutWindow& window, const QString& method) {
        act(window, "scan:690001");
        act(window, "scan:690001");
        act(window, "pick:衬衫");
        window.staff_picker()->setCurrentText(QStringLiteral("小王"));
        if (method.isEmpty())
            return;
        // 团购 opens the code entry; the code is recorded with the sale.
        const auto watcher = method == QStringLiteral("团购")
                                 ? when_modal<GroupBuyEntryWindow>([](GroupBuyEntryWindow* entry) {
                                       entry->merchant_list()->setCurrentText(QStringLiteral("美团"));
                                       entry->code_field()->setText(QStringLiteral("MT-94"));
                                       entry->amount_field()->setText(QStringLiteral("94"));
                                       entry->save();
                                   })
                                 : nullptr;
        window.payment_button(method)->click();
    }

    MessageRecorder recorder;
};

const QString kSaleContent = QStringLiteral("可乐X2次 共:6元 衬衫X1次 共:88元 ");
} // namespace

TEST_F(SupermarketCheckoutTest, LoadsTheSameGoodsStaffAndTreeOnlineAndOffline) {
    seed(shop_goods());
    const QList<QStringList> tree{{"衣服", "衬衫 ￥88", "帽子 ￥20.5"}, {"袜子", "袜子 ￥9"}};
    const QList<QStringList> list{{"可乐", "3", "20", "690001", "有条码商品", ""},
                                  {"衬衫", "88", "10", "", "无条码商品", "衣服"},
                                  {"袜子", "9", "0", "", "无条码商品", "袜子"},
                                  {"雪碧", "3", "0", "690002", "有条码商品", ""},
                                  {"帽子", "20.5", "3", "", "无条码商品", "衣服"}};
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        session().offline = offline;
        SupermarketCheckoutWindow window(session());
        window.load_checkout_goods(); // loading again shows each goods once
        EXPECT_EQ(list_rows(*window.goods_list()), list);
        EXPECT_EQ(tree_of(window.category_tree()), tree);
        ASSERT_EQ(window.staff_picker()->count(), 2);
        EXPECT_EQ(window.staff_picker()->itemText(0), "老板");
        EXPECT_EQ(window.staff_picker()->itemText(1), "小王");
        EXPECT_EQ(window.staff_picker()->itemData(1).toInt(), 0);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    }
}

TEST_F(SupermarketCheckoutTest, TheCartTakesOneUnitPerPickWithinTheStock) {
    seed(shop_goods("2", "1"));
    struct Case {
        const char* what;
        QStringList actions;
        QStringList messages;
        QList<QStringList> cart;
        QString total;
        QString count;
    };
    const QList<Case> cases{
        {"scanned twice", {"scan:690001", "scan:690001"}, {}, {{"可乐", "3", "2", "2", "6"}}, "6", "2"},
        {"scanned beyond the stock", {"scan:690001", "scan:690001", "scan:690001"}, {"数量超出库存范围！"},
         {{"可乐", "3", "2", "2", "6"}}, "6", "2"},
        {"picked beyond the stock", {"pick:衬衫", "pick:衬衫"}, {"数量超出库存范围！"}, {{"衬衫", "88", "1", "1", "88"}}, "88",
         "1"},
        {"picked with no stock", {"pick:袜子"}, {"商品库存不足！"}, {}, "0", "0"},
        {"scanned with no stock", {"scan:690002"}, {"数量超出库存范围！"}, {}, "0", "0"},
        {"an unknown bar code", {"scan:123"}, {"未找到该扫码产品！"}, {}, "0", "0"},
        {"an empty bar code", {"scan:"}, {"未找到该扫码产品！"}, {}, "0", "0"},
        {"another store's bar code finds this store's goods", {"scan:690001", "pick:帽子", "pick:衬衫"}, {},
         {{"可乐", "3", "1", "2", "3"}, {"帽子", "20.5", "1", "3", "20.5"}, {"衬衫", "88", "1", "1", "88"}}, "111.5", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        SupermarketCheckoutWindow window(session());
        for (const QString& action : c.actions)
            act(window, action);
        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_EQ(list_rows(*window.cart()), c.cart);
        EXPECT_EQ(window.total_label()->text(), c.total);
        EXPECT_EQ(window.count_label()->text(), c.count);
        EXPECT_TRUE(window.scan_box()->text().isEmpty());
    }
}

TEST_F(SupermarketCheckoutTest, DeleteTakesTheSelectedLineOut) {
    seed(shop_goods());
    SupermarketCheckoutWindow window(session());
    act(window, "scan:690001");
    act(window, "pick:衬衫");
    window.cart()->setCurrentItem(window.cart()->topLevelItem(0));
    window.cart()->setFocus();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&window, &del);
    EXPECT_EQ(list_rows(*window.cart()), (QList<QStringList>{{"衬衫", "88", "1", "10", "88"}}));
    EXPECT_EQ(window.total_label()->text(), "88");
}

TEST_F(SupermarketCheckoutTest, OneSalePerMethodBooksEverythingOnceAndPrintsTheReceipt) {
    seed(shop_goods());
    QStringList methods;
    int sold = 0;
    for (const QString& method : QStringList{"现金", "刷卡", "支付宝", "微信", "团购"}) {
        SCOPED_TRACE(method.toStdString());
        QFile::remove(pdf_path());
        {
            SupermarketCheckoutWindow window(session());
            fill_sale(window, method);
            EXPECT_EQ(window.method_field()->text(), method);
            window.confirm_button()->click();
            EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
            EXPECT_EQ(window.result(), QDialog::Accepted);
            EXPECT_TRUE(window.confirm_button()->isEnabled());
            ASSERT_EQ(window.print_device().pages().size(), 1);
            const QString printed = window.print_device().pages().first().value(0).text;
            EXPECT_EQ(printed, receipt(printed, "可乐/3  X2 次=6元\r\n衬衫/88  X1 次=88元\r\n", "94"));
            EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(printed));
            EXPECT_TRUE(QFile::exists(pdf_path()));
        }
        // Kept to be looked at: output/receipts/supermarket.pdf.
        if (methods.isEmpty()) {
            const QString kept = QStringLiteral(QELMAR_TEST_OUTPUT_DIR "/receipts/supermarket.pdf");
            QDir().mkpath(QFileInfo(kept).path());
            QFile::remove(kept);
            EXPECT_TRUE(QFile::copy(pdf_path(), kept));
        }
        methods << method;
        ++sold;
        EXPECT_EQ(server_day_line(), day_line_after(methods, "94"));
        EXPECT_EQ(local_day_line(), day_line_after(methods, "94"));
        const QStringList log{"超市消费 消费内容: " + kSaleContent + " 折扣:10折", "94", "老板", "超市收银/" + method, "小王",
                              "acct1", "总店"};
        EXPECT_EQ(server_logs().value(sold - 1), log);
        EXPECT_EQ(local_logs().value(sold - 1), log);
        const QList<QStringList> stock{{"可乐", QString::number(20 - 2 * sold)}, {"衬衫", QString::number(10 - sold)}};
        EXPECT_EQ(server_stock(), stock);
        EXPECT_EQ(local_stock(), stock);
    }
    const QList<QStringList> details{{"94", "支付宝支付"}, {"94", "微信支付"}};
    EXPECT_EQ(server.rows(table_names::alipay_wechat, {"金额", "类型"}), details);
    EXPECT_EQ(local_rows(table_names::alipay_wechat, {"金额", "类型"}), details);
    EXPECT_EQ(server.rows(table_names::accounts, {"日期"}), QList<QStringList>{{date_text(QDate::currentDate())}});
    EXPECT_EQ(server.rows(table_names::group_buy, {"团购码", "金额", "类型"}), (QList<QStringList>{{"MT-94", "94", "美团"}}));
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(SupermarketCheckoutTest, TheDiscountLowersWhatEveryRecordCarries) {
    seed(shop_goods());
    // 94 × 8.57 ÷ 10 = 80.558: rounded to the cent where it is computed, printed and booked the same.
    const QList<std::tuple<QString, QString, QString>> cases{
        {"", "10", "94"}, {"8", "8", "75.2"}, {"9.5", "9.5", "89.3"}, {"8.57", "8.57", "80.56"}};
    int sold = 0;
    for (const auto& [typed, logged, total] : cases) {
        SCOPED_TRACE(typed.toStdString());
        SupermarketCheckoutWindow window(session());
        fill_sale(window, QStringLiteral("现金"));
        window.discount_box()->setText(typed);
        window.confirm_button()->click();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        const QString printed = window.print_device().pages().value(0).value(0).text;
        EXPECT_EQ(printed, receipt(printed, "可乐/3  X2 次=6元\r\n衬衫/88  X1 次=88元\r\n", total));
        const QStringList log = server_logs().value(sold++);
        EXPECT_EQ(log.value(0), "超市消费 消费内容: " + kSaleContent + " 折扣:" + logged + "折");
        EXPECT_EQ(log.value(1), total);
    }
    EXPECT_EQ(server_day_line().value(1), "339.06");
}

TEST_F(SupermarketCheckoutTest, RefusedSalesWriteNothing) {
    struct Case {
        const char* what;
        bool fill;
        QString method;
        QString discount;
        bool shirt_sold_out_meanwhile;
        QString message;
    };
    const QList<Case> cases{
        {"an empty cart", false, "现金", "10", false, "没有收银操作无法确认！"},
        {"no method", true, "", "10", false, "请选择收银方式！"},
        {"a discount above 10", true, "现金", "11", false, kDiscountRefused},
        {"a discount of 0", true, "现金", "0", false, kDiscountRefused},
        {"a text discount", true, "现金", "八折", false, kDiscountRefused},
        {"a discount beyond two places", true, "现金", "8.575", false, kDiscountRefused},
        {"a discount in exponent form", true, "现金", "9e0", false, kDiscountRefused},
        {"a discount with a blank", true, "现金", " 9", false, kDiscountRefused},
        {"a full-width discount", true, "现金", "９", false, kDiscountRefused},
        {"the last unit sold by another desk", true, "现金", "10", true, "数量超出库存范围！商品:衬衫 库存:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server.clear_table(table_names::goods));
        ASSERT_TRUE(server.insert_rows(table_names::goods, kGoodsFields, shop_goods("20", "1")));
        if (local_rows(table_names::goods, {"商品名称"}).isEmpty())
            seed({}, shop_goods("20", "1"));
        recorder.messages.clear();
        SupermarketCheckoutWindow window(session());
        if (c.fill)
            fill_sale(window, c.method);
        window.discount_box()->setText(c.discount);
        if (c.shirt_sold_out_meanwhile) {
            WriteOperation other_desk(session());
            other_desk.add(command::sell_goods, {{"商品名称", "衬衫"}, {"数量", "1"}, {"离线", ""}});
            ASSERT_TRUE(other_desk.commit());
        }
        const auto stock_before = server_stock();
        window.confirm_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(window.confirm_button()->isEnabled());
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.print_device().pages().value(0).isEmpty());
        EXPECT_EQ(server_stock(), stock_before);
        EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "20"}, {"衬衫", "1"}}));
        EXPECT_TRUE(server.rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(server_logs().isEmpty());
        EXPECT_TRUE(local_rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(local_logs().isEmpty());
    }
}

TEST_F(SupermarketCheckoutTest, StockIsCheckedAtTheServerAndNeverWrittenAbsolute) {
    seed(shop_goods());
    const QList<std::tuple<QString, QString, QString>> cases{
        {"衬衫", "1.5", "数量必须是不小于1的整数！"}, {"衬衫", "0", "数量必须是不小于1的整数！"},
        {"没有的", "1", "未找到该商品！"}, {"衬衫", "11", "数量超出库存范围！商品:衬衫 库存:10"}};
    for (const auto& [name, quantity, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        WriteOperation operation(session());
        operation.add(command::sell_goods, {{"商品名称", name}, {"数量", quantity}, {"离线", ""}});
        const auto sold = operation.commit();
        ASSERT_FALSE(sold);
        EXPECT_EQ(sold.error().message, message);
    }
    // Two desks selling from one stale list both count: each lowers the stock by its quantity.
    for (int desk = 0; desk < 2; ++desk) {
        WriteOperation operation(session());
        operation.add(command::sell_goods, {{"商品名称", "衬衫"}, {"数量", "3"}, {"离线", ""}});
        ASSERT_TRUE(operation.commit());
    }
    EXPECT_EQ(server_stock().value(1), (QStringList{"衬衫", "4"}));
}

TEST_F(SupermarketCheckoutTest, OfflineSaleIsOneQueueEntryReplayedOnceEvenBelowZero) {
    // The server sold the shirts meanwhile; the desk's copy still shows them.
    seed(shop_goods("20", "0"), shop_goods("20", "10"));
    session().offline = true;
    {
        SupermarketCheckoutWindow window(session());
        fill_sale(window, QStringLiteral("微信"));
        window.confirm_button()->click();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        const QString printed = window.print_device().pages().value(0).value(0).text;
        EXPECT_EQ(printed, receipt(printed, "可乐   X2 次=6元\r\n衬衫   X1 次=88元\r\n", "94"));
    }
    const QStringList log{"超市消费 消费内容: " + kSaleContent + " 折扣:10折", "94", "老板", "超市收银/微信", "小王",
                          "acct1", "总店"};
    EXPECT_EQ(local_day_line(), day_line_after({"微信"}, "94"));
    EXPECT_EQ(local_logs(), QList<QStringList>{log});
    EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "18"}, {"衬衫", "9"}}));
    EXPECT_TRUE(server.rows(table_names::accounts, {"日期"}).isEmpty());
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    EXPECT_TRUE(queue[0].contains("{190}{acct1}{总店}{1}{acct1}{总店}{衬衫}{是}"));

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::Done);
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::NothingToDo);
    EXPECT_EQ(server_day_line(), day_line_after({"微信"}, "94"));
    EXPECT_EQ(server_logs(), QList<QStringList>{log});
    EXPECT_EQ(server_stock(), (QList<QStringList>{{"可乐", "18"}, {"衬衫", "-1"}}));
    EXPECT_EQ(server.rows(table_names::alipay_wechat, {"金额", "类型"}), (QList<QStringList>{{"94", "微信支付"}}));
}

namespace {
const QStringList kCardFields{"卡号", "卡片余额", "积分", "到期日期", "状态", "卡密码", "授权账号", "授权门店"};
const QStringList kLineFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员"};
const QString kCardLog = QStringLiteral("会员卡超市消费:消费卡号:%1 消费内容:") + kSaleContent + QStringLiteral(" 折扣:10折");

QString day_after(int days) { return date_text(QDate::currentDate().addDays(days)); }

// Cards of 总店: plain, holding the sale exactly, with the password "1234", frozen, expired today;
// and another store's B1 and C1.
QList<QStringList> shop_cards() {
    return {{"C1", "100", "10", day_after(365), "正常", "", "acct1", "总店"},
            {"Q1", "94", "0", day_after(365), "正常", "", "acct1", "总店"},
            {"P1", "200", "0", day_after(365), "正常", members::card_password_text("1234"), "acct1", "总店"},
            {"F1", "100", "0", day_after(365), "冻结", "", "acct1", "总店"},
            {"E1", "100", "0", day_after(0), "正常", "", "acct1", "总店"},
            {"B1", "999", "0", day_after(365), "正常", "", "acct1", "别店"},
            {"C1", "999", "0", day_after(365), "正常", "", "acct1", "别店"}};
}

// The password prompt answered with `typed`; a prompt still open after it is closed as cancelled.
std::unique_ptr<QTimer> answer_password(const QString& typed) {
    return when_modal<CardPasswordPrompt>([typed](CardPasswordPrompt* prompt) {
        prompt->password_field()->setText(typed);
        prompt->confirm_button()->click();
        if (prompt->isVisible())
            prompt->reject();
    });
}
} // namespace

class SupermarketCardSaleTest : public SupermarketCheckoutTest {
protected:
    void SetUp() override {
        SupermarketCheckoutTest::SetUp();
        seed(shop_goods());
        ASSERT_TRUE(server.insert_rows(table_names::members, kCardFields, shop_cards()));
        for (const QStringList& card : shop_cards())
            ASSERT_TRUE(seed_local_row(table_names::members, kCardFields, card));
    }
    // The balance and points of 总店's card.
    QStringList server_card(const QString& number) {
        for (const QStringList& row : server.rows(table_names::members, {"卡号", "授权门店", "卡片余额", "积分"}))
            if (row[0] == number && row[1] == QStringLiteral("总店"))
                return row.mid(2);
        return {};
    }
    QStringList local_card(const QString& number) {
        for (const QStringList& row : local_rows(table_names::members, {"卡号", "授权门店", "卡片余额", "积分"}))
            if (row[0] == number && row[1] == QStringLiteral("总店"))
                return row.mid(2);
        return {};
    }
    // The cart of fill_sale paid by the card; the password prompt, when it opens, answered with `typed`.
    void sell_to(SupermarketCheckoutWindow& window, const QString& card, const QString& typed = {}) {
        fill_sale(window, QString());
        window.card_box()->setText(card);
        const auto prompt = typed.isEmpty() ? nullptr : answer_password(typed);
        window.confirm_button()->click();
    }
};

TEST_F(SupermarketCardSaleTest, TheCardPaysWithItsLinesTheGoodsTakingsAndTheCommissionLog) {
    // A card holding exactly the total passes; a card with a password pays once it was typed.
    const QList<std::tuple<QString, QString, QStringList>> cases{
        {"C1", "", {"6", "104"}}, {"Q1", "", {"0", "94"}}, {"P1", "1234", {"106", "94"}}};
    int sold = 0;
    for (const auto& [card, typed, after] : cases) {
        SCOPED_TRACE(card.toStdString());
        QFile::remove(pdf_path());
        SupermarketCheckoutWindow window(session());
        sell_to(window, card, typed);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        ASSERT_EQ(window.result(), QDialog::Accepted);
        ++sold;
        EXPECT_EQ(server_card(card), after);
        EXPECT_EQ(local_card(card), after);
        const QString printed = window.print_device().pages().value(0).value(0).text;
        EXPECT_EQ(printed, receipt(printed, "可乐/3  X2 次=6元\r\n衬衫/88  X1 次=88元\r\n", "94", card, after[0]));
        EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(printed));
        if (sold == 1) { // kept to be looked at: output/receipts/supermarket_member.pdf
            const QString kept = QStringLiteral(QELMAR_TEST_OUTPUT_DIR "/receipts/supermarket_member.pdf");
            QDir().mkpath(QFileInfo(kept).path());
            QFile::remove(kept);
            EXPECT_TRUE(QFile::copy(pdf_path(), kept));
        }
        const QStringList line{card, date_text(QDate::currentDate()), "超市消费:" + kSaleContent, "94", "", after[0], "94", "老板"};
        EXPECT_EQ(server.rows(table_names::member_consumption, kLineFields).value(sold - 1), line);
        QStringList local_line = line;
        local_line[2] = "超市消费-" + kSaleContent;
        EXPECT_EQ(local_rows(table_names::member_consumption, kLineFields).value(sold - 1), local_line);
        const QStringList log{kCardLog.arg(card), "94", "老板", "超市收银/", "小王", "acct1", "总店"};
        EXPECT_EQ(server_logs().value(sold - 1), log);
        EXPECT_EQ(local_logs().value(sold - 1), log);
        // member_goods_takings: 商品销售 alone, no method's takings and no walk-in sale.
        QStringList day(10);
        day << QString::number(94 * sold) << "";
        EXPECT_EQ(server_day_line(), day);
        EXPECT_EQ(local_day_line(), day);
        const QList<QStringList> stock{{"可乐", QString::number(20 - 2 * sold)}, {"衬衫", QString::number(10 - sold)}};
        EXPECT_EQ(server_stock(), stock);
        EXPECT_EQ(local_stock(), stock);
    }
    EXPECT_EQ(server_card("C1"), (QStringList{"6", "104"}));
    EXPECT_EQ(server.rows(table_names::members, {"卡号", "授权门店", "卡片余额"}).last(), (QStringList{"C1", "别店", "999"}));
    EXPECT_TRUE(server.rows(table_names::alipay_wechat, {"金额"}).isEmpty());
}

TEST_F(SupermarketCardSaleTest, RefusedCardSalesWriteNothing) {
    struct Case {
        const char* what;
        QString card;
        QString typed;
        QString card_balance; // the card's balance set on the server before the sale; empty: as seeded
        bool shirt_sold_out_meanwhile;
        QStringList messages;
    };
    const QList<Case> cases{
        {"an unknown card", "NONE", "", "", false, {"未找到卡片信息！"}},
        {"another store's card", "B1", "", "", false, {"未找到卡片信息！"}},
        {"a short balance", "C1", "", "93.9", false, {"该储值卡片余额为:93.9元 不足以支付本次商品价格！"}},
        {"a frozen card", "F1", "", "", false, {"卡片状态异常，可能已冻结！"}},
        {"an expired card", "E1", "", "", false, {"卡片已过期，请提示客人！"}},
        {"a wrong password", "P1", "0000", "", false, {"卡片密码输入错误，请重新输入"}},
        {"the last shirt sold by another desk", "C1", "", "", true, {"数量超出库存范围！商品:衬衫 库存:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        ASSERT_TRUE(server.clear_table(table_names::goods));
        ASSERT_TRUE(server.insert_rows(table_names::goods, kGoodsFields, shop_goods("20", c.shirt_sold_out_meanwhile ? "1" : "10")));
        ASSERT_TRUE(server.clear_table(table_names::members));
        QList<QStringList> cards = shop_cards();
        if (!c.card_balance.isEmpty())
            cards[0][1] = c.card_balance;
        ASSERT_TRUE(server.insert_rows(table_names::members, kCardFields, cards));
        SupermarketCheckoutWindow window(session());
        if (c.shirt_sold_out_meanwhile) {
            WriteOperation other_desk(session());
            other_desk.add(command::sell_goods, {{"商品名称", "衬衫"}, {"数量", "1"}, {"离线", ""}});
            ASSERT_TRUE(other_desk.commit());
        }
        const auto cards_before = server.rows(table_names::members, {"卡号", "授权门店", "卡片余额", "积分"});
        const auto stock_before = server_stock();
        sell_to(window, c.card, c.typed);
        EXPECT_EQ(recorder.messages, c.messages);
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.confirm_button()->isEnabled());
        EXPECT_TRUE(window.print_device().pages().value(0).isEmpty());
        EXPECT_EQ(server.rows(table_names::members, {"卡号", "授权门店", "卡片余额", "积分"}), cards_before);
        EXPECT_EQ(server_stock(), stock_before);
        EXPECT_TRUE(server.rows(table_names::member_consumption, {"卡号"}).isEmpty());
        EXPECT_TRUE(server.rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(server_logs().isEmpty());
        EXPECT_EQ(local_card("C1"), (QStringList{"100", "10"}));
        EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "20"}, {"衬衫", "10"}}));
        EXPECT_TRUE(local_rows(table_names::member_consumption, {"卡号"}).isEmpty());
        EXPECT_TRUE(local_rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(local_logs().isEmpty());
    }
}

TEST_F(SupermarketCardSaleTest, ACardSpentElsewhereSinceItWasReadIsRefusedByTheServer) {
    const auto card = card_payments::card_to_pay(session(), "C1", 94);
    ASSERT_TRUE(card);
    ASSERT_TRUE(card_payments::pay(session(), "C1", "50"));
    const GoodsSale sale{{{"衬衫", "88", "1", "10", "88"}}, "10", "88", "", "小王", *card};
    const auto sold = goods_sale::settle(session(), sale);
    ASSERT_FALSE(sold);
    EXPECT_EQ(sold.error().message, "该储值卡片余额为:50元 不足以支付本次商品价格！");
    EXPECT_EQ(server_card("C1"), (QStringList{"50", "60"}));
    EXPECT_EQ(server_stock().value(1), (QStringList{"衬衫", "10"}));
    EXPECT_TRUE(server.rows(table_names::member_consumption, {"卡号"}).isEmpty());
    EXPECT_TRUE(server_logs().isEmpty());
}

TEST_F(SupermarketCardSaleTest, OfflineTheLocalCardPaysAndTheSaleIsReplayedOnce) {
    session().offline = true;
    // Offline the local rows refuse alike; a card with a password does not pay at all.
    const QList<std::pair<QString, QString>> refusals{
        {"NONE", "未找到卡片信息！"}, {"F1", "卡片状态异常，可能已冻结！"}, {"P1", "断网情况下不支持此操作！"}};
    for (const auto& [card, message] : refusals) {
        SCOPED_TRACE(card.toStdString());
        recorder.messages.clear();
        SupermarketCheckoutWindow window(session());
        sell_to(window, card);
        EXPECT_EQ(recorder.messages, QStringList{message});
        EXPECT_TRUE(read_offline_queue().isEmpty());
        EXPECT_TRUE(local_logs().isEmpty());
        EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "20"}, {"衬衫", "10"}}));
    }
    recorder.messages.clear();
    {
        SupermarketCheckoutWindow window(session());
        sell_to(window, "C1");
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        const QString printed = window.print_device().pages().value(0).value(0).text;
        EXPECT_EQ(printed, receipt(printed, "可乐   X2 次=6元\r\n衬衫   X1 次=88元\r\n", "94", "C1", "6"));
    }
    EXPECT_EQ(local_card("C1"), (QStringList{"6", "104"}));
    EXPECT_EQ(local_rows(table_names::member_consumption, {"卡号", "消费项目", "卡片余额"}),
              (QList<QStringList>{{"C1", "超市消费-" + kSaleContent, "6"}}));
    EXPECT_EQ(local_stock(), (QList<QStringList>{{"可乐", "18"}, {"衬衫", "9"}}));
    ASSERT_EQ(read_offline_queue().size(), 1);
    EXPECT_EQ(server_card("C1"), (QStringList{"100", "10"}));

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::Done);
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::NothingToDo);
    EXPECT_EQ(server_card("C1"), (QStringList{"6", "104"}));
    EXPECT_EQ(server.rows(table_names::member_consumption, {"卡号", "消费项目", "卡片余额"}),
              (QList<QStringList>{{"C1", "超市消费:" + kSaleContent, "6"}}));
    const QStringList log{kCardLog.arg("C1"), "94", "老板", "超市收银/", "小王", "acct1", "总店"};
    EXPECT_EQ(server_logs(), QList<QStringList>{log});
    EXPECT_EQ(server_stock(), (QList<QStringList>{{"可乐", "18"}, {"衬衫", "9"}}));
    EXPECT_EQ(server_day_line().value(10), "94");
}
