// The service cashier end to end against the real qelmar-server: loading, the tiles and the sale file,
// a sale per payment method with a ticket, a voucher and a trial card, refusals, and the offline road.
#include "checkout/project_cashier_window.h"

#include "checkout/cashier_receipt.h"
#include "checkout/cashier_store.h"
#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/text_helpers.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "printing/receipt_layout.h"
#include "protocol/table_definitions.h"

#include "support/file_helpers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// Rows are seeded by position, so the values in kItemRows must stay in the order of these names:
// three item fields, two voucher fields, three ticket fields, then account and store.
const QStringList kItemRowFields{"项目名称", "项目价格", "项目折扣", "代金券名称", "代金券金额", "套票名称", "套票金额",
                                 "套票包含项目", "授权账号", "授权门店"};
// Items, a ticket and a voucher in one table, as the settings windows leave them; the other store's
// row is never shown.
const QList<QStringList> kItemRows{
    {"洗剪吹", "100", "8.5", "", "", "", "", "", "acct1", "总店"},
    {"按摩", "88", "10", "", "", "", "", "", "acct1", "总店"},
    {"", "", "", "10元券", "10", "", "", "", "acct1", "总店"},
    {"", "", "", "", "", "淘气堡", "199", "洗剪吹丨按摩丨", "acct1", "总店"},
    {"别店项目", "1", "10", "", "", "", "", "", "acct2", "分店"},
};
// day_line_after builds its fifteen values in exactly this order: three count and amount pairs,
// the five voucher, trial card and sale totals, then two more pairs. Moving a name here means
// moving its value there.
const QStringList kDayFields{"现金笔数", "现金金额", "pos笔数", "pos金额", "团购笔数", "团购金额", "代金券数", "代金券金额",
                             "体验卡数", "非会员消费数量", "非会员消费金额", "支付宝笔数", "支付宝金额", "微信笔数", "微信金额"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
// 2 × 85 + 88 + the quick 10 + the ticket 199 − the voucher 10.
const QString kDue = QStringLiteral("457");

// The item lines show the count and the discounted price times that count: 100 at discount 8.5 is
// 85, and twice that is 170. Neither the quick amount nor the voucher appears in this text, though
// both are part of kDue.
QString sale_text() { return QStringLiteral("洗剪吹  X 2次  170元\r\n按摩  X 1次  88元\r\n使用套票:淘气堡 199￥使用体验卡:按摩"); }

// The day line after one such sale per method in `methods`.
QStringList day_line_after(const QStringList& methods) {
    // A method without a sale is expected as two empty strings, not as zeros. The count is always
    // "1", so a method may stand only once in the list.
    const auto pair = [&](const QString& method) {
        return methods.contains(method) ? QStringList{"1", kDue} : QStringList{"", ""};
    };
    // Each sale uses one voucher and one trial card and is one non-member sale, so the three
    // counts equal the number of sales. After two sales the middle part reads 2, 20, 2, 2, 914.
    const QString sales = QString::number(methods.size());
    return pair("现金") + pair("刷卡") + pair("团购")
           + QStringList{sales, QString::number(10 * methods.size()), sales, sales,
                         QString::number(457 * methods.size())}
           + pair("支付宝") + pair("微信");
}

// One sale leaves four log rows in this order: ticket, voucher, trial card, then the sale itself.
// The marker is the one difference between the two sides: the server rows carry ":" and the local
// rows "-".
QList<QStringList> sale_logs(const QString& marker, const QString& method) {
    // The type column joins the use and the payment method, as in "使用套票/现金". The trial card is
    // logged with the amount 0, since it moves no money.
    const auto line = [&](const QString& use, const QString& what, const QString& amount) {
        return QStringList{use + marker + what, amount, "老板", use + "/" + method, "acct1", "总店"};
    };
    return {line("使用套票", "淘气堡", "199"), line("使用代金券", "10元券", "10"), line("使用体验卡", "按摩", "0"),
            line("非会员消费", sale_text(), kDue)};
}

QString expected_receipt(const QString& printed, const QString& method) {
    // The time is lifted out of the printed text itself, so the comparison does not depend on the
    // clock. The rest of the receipt is compared character by character, blank lines included.
    const QString time = quote_text(printed, QStringLiteral("时间: "), QStringLiteral("\r\n"));
    const QString stars = QString(32, QLatin1Char('*')) + QStringLiteral("\r\n");
    return "门店名称:总店\r\n" + stars + "收费项目:    \r\n" + sale_text() + "\r\n" + stars + "\r\n"
           + "使用套票:    \r\n\r\n\r\n淘气堡\r\n\r\n套票金额:199\r\n\r\n套票包含项目:\r\n\r\n洗剪吹\r\n\r\n按摩\r\n\r\n"
           + stars + "\r\n使用代金券:    \r\n\r\n\r\n使用:10元券\r\n\r\n抵扣金额:10\r\n\r\n" + stars
           + "\r\n使用体验卡:    \r\n\r\n\r\n使用:按摩  体验卡一张\r\n\r\n" + stars + "\r\n总消费:457\r\n时间: " + time
           + "\r\n收银员: 老板\r\n支付方式: " + method + "\r\n感谢您的光临，祝您生活愉快\r\n\r\n" + stars + "\r\n";
}

class ProjectCashierTest : public PrintingStoreTest {
protected:
    // Writes the same rows to the server and to the local table, so a window finds the same items
    // online and offline. A failed ASSERT leaves only this helper; the calling test goes on.
    void seed_items(const QList<QStringList>& rows = kItemRows) {
        for (const QStringList& row : rows) {
            ASSERT_TRUE(server.insert_row(table_names::item_settings, kItemRowFields, row));
            ASSERT_TRUE(seed_local_row(table_names::item_settings, kItemRowFields, row));
        }
    }
    // Two 洗剪吹, one 按摩, the quick 10, the ticket, the voucher and the trial card 按摩.
    void fill_sale(ProjectCashierWindow& window, const QString& method) {
        // Needs seed_items first. Of the five default rows two become tiles, as the voucher, the
        // ticket and the other store's item make none. The size is checked before the tiles are
        // indexed.
        ASSERT_EQ(window.tiles().size(), 2);
        window.tiles()[0].item->click();
        window.tiles()[0].item->click();
        window.tiles()[1].item->click();
        window.quick_amount_buttons()[0]->click();
        // Entry 0 of the ticket and voucher lists is the empty choice, so index 1 is the first
        // real one.
        window.ticket_list()->setCurrentIndex(1);
        window.voucher_list()->setCurrentIndex(1);
        window.trial_card_list()->setCurrentText(QStringLiteral("按摩"));
        // An empty method leaves the field as the window set it up, which the refusal for a
        // missing method relies on.
        if (!method.isEmpty())
            window.method_field()->setText(method);
    }
    // With no row yet, value(0) yields an empty list, so a missing day line shows up as a failed
    // comparison and not as an index out of range.
    QStringList server_day_line() { return server.rows(table_names::accounts, kDayFields).value(0); }
    QStringList local_day_line() { return local_rows(table_names::accounts, kDayFields).value(0); }
    QList<QStringList> server_logs() { return server.rows(table_names::operation_log, kLogFields); }
    QList<QStringList> local_logs() { return local_rows(table_names::operation_log, kLogFields); }

    // Collects messages over the whole test, across several windows. A test that expects one
    // particular message has to clear the list before the step that raises it.
    MessageRecorder recorder;
};

// A snapshot of what a window offers for sale, so that a single comparison covers the tiles and
// the three lists.
struct Tiles {
    QStringList captions;
    QStringList tickets;
    QStringList vouchers;
    QStringList trial_cards;
    bool operator==(const Tiles&) const = default;
};

Tiles tiles_of(const ProjectCashierWindow& window) {
    Tiles tiles;
    for (const auto& tile : window.tiles())
        tiles.captions << tile.item->text();
    tiles.tickets = item_texts(*window.ticket_list());
    tiles.vouchers = item_texts(*window.voucher_list());
    tiles.trial_cards = item_texts(*window.trial_card_list());
    return tiles;
}
} // namespace

TEST(CashierPrices, DiscountedToOneDecimal) {
    // The price times the discount, divided by ten and rounded to one decimal: 33 at 3.5 is 11.55
    // and shows 11.6. A whole result has no decimal, and an empty discount or a price that is no
    // number gives 0.
    const QList<std::tuple<QString, QString, QString>> cases{
        {"100", "8.5", "85"}, {"100", "8.8", "88"}, {"100", "10", "100"}, {"100", "", "0"},
        {"33", "3.5", "11.6"}, {"abc", "10", "0"}, {"0.25", "10", "0.3"}};
    for (const auto& [price, discount, shown] : cases)
        EXPECT_EQ(cashier::tile_price(price, discount), shown) << price.toStdString() << " " << discount.toStdString();
}

TEST_F(ProjectCashierTest, LoadsTheSameListsOnlineAndOffline) {
    seed_items();
    const Tiles expected{{"洗剪吹 85￥", "按摩 88￥"}, {"", "淘气堡 199￥"}, {"", "10元券 10￥"}, {"", "洗剪吹", "按摩"}};
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        // Set before the window is built, because the lists are checked straight after
        // construction.
        session().offline = offline;
        ProjectCashierWindow window(session());
        // Compared on its own first because gtest can print a string list readably, while Tiles
        // has no printer of its own.
        EXPECT_EQ(tiles_of(window).captions, expected.captions);
        EXPECT_EQ(tiles_of(window), expected);
        ASSERT_EQ(window.tiles().size(), 2);
        // The tags tell the controls of a tile apart by their thousands: 1000 for the count, 2000
        // for the item and 3000 for the minus button. The second tile's number is 2, not 1.
        EXPECT_EQ(window.tiles()[0].item->property("tag").toInt(), 2000);
        EXPECT_EQ(window.tiles()[1].item->property("tag").toInt(), 2002);
        EXPECT_EQ(window.tiles()[1].count->property("tag").toInt(), 1002);
        EXPECT_EQ(window.tiles()[1].minus->property("tag").toInt(), 3002);
        EXPECT_EQ(window.tiles()[1].item->property("item_price").toString(), "88");
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    }
}

TEST_F(ProjectCashierTest, NoItemsDisableTheTemplateTile) {
    ProjectCashierWindow window(session());
    // Loading without any item already raises a message. Settling raises a slightly shorter one,
    // so the list is cleared in between and the two texts must not be merged.
    EXPECT_EQ(recorder.messages, QStringList{"您还没有设置任何项目，请移步系统设置-项目设置去设置吧！"});
    ASSERT_EQ(window.tiles().size(), 1);
    EXPECT_FALSE(window.tiles()[0].item->isEnabled());
    EXPECT_FALSE(window.tiles()[0].count->isEnabled());
    recorder.messages.clear();
    window.received_field()->setText(QStringLiteral("0"));
    window.settle_project_checkout();
    EXPECT_EQ(recorder.messages, QStringList{"您还没有设置任何项目，请移步系统设置-项目设置！"});
}

TEST_F(ProjectCashierTest, TwelveItemsMakeAPanelThatScrolls) {
    QList<QStringList> rows;
    for (int i = 1; i <= 12; ++i)
        rows << QStringList{QStringLiteral("项目%1").arg(i), "10", "10", "", "", "", "", "", "acct1", "总店"};
    seed_items(rows);
    ProjectCashierWindow window(session());
    ASSERT_EQ(window.tiles().size(), 12);
    EXPECT_EQ(window.item_panel()->height(), 650);
    // A panel 650 high with a scroll range of 150 leaves 500 in view.
    EXPECT_EQ(window.panel_scroll_bar()->maximum(), 150);
    EXPECT_EQ(window.tiles()[11].item->y(), window.tiles()[10].item->y() + 50);
    // One step moves the panel by 50, from 80 at the start to 30 here. Five more steps would reach
    // -220, but the end lies at 80 - 150 = -70. One step back then gives -20.
    window.scroll_item_panel(-1);
    EXPECT_EQ(window.panel_top(), 30);
    window.scroll_item_panel(-5); // stops at the end
    EXPECT_EQ(window.panel_top(), -70);
    window.scroll_item_panel(1);
    EXPECT_EQ(window.panel_top(), -20);
}

TEST_F(ProjectCashierTest, TilesCountUpAndDownAndKeepTheSaleFile) {
    seed_items();
    ProjectCashierWindow window(session());
    ASSERT_EQ(window.tiles().size(), 2);
    const auto& first = window.tiles()[0];
    // A click on minus at 0 must neither go negative nor create the sale file, which the next two
    // checks confirm.
    first.minus->click(); // nothing at 0
    EXPECT_EQ(first.count->text(), "0");
    EXPECT_FALSE(QFile::exists(cashier::sale_file_path()));
    first.item->click();
    first.item->click();
    window.tiles()[1].item->click();
    first.minus->click();
    EXPECT_EQ(first.count->text(), "1");
    // One of each is left after the minus click: 85 + 88 = 173.
    EXPECT_EQ(window.total_label()->text(), "173");
    EXPECT_EQ(window.received_field()->text(), "173");
    // Compared as bytes, which pins the GBK encoding, the CRLF line ends and the order of the two
    // sections as well as the values.
    EXPECT_EQ(file_bytes(cashier::sale_file_path()),
              to_gbk(QStringLiteral("[项目]\r\n洗剪吹=1\r\n按摩=1\r\n[金额]\r\n洗剪吹=85\r\n按摩=88\r\n")));
    // Quick amounts join the due once each; the received amount follows the due, the change is the rest.
    window.quick_amount_buttons()[1]->click();
    // The second click on the same button adds nothing: 173 + 20 stays 193.
    window.quick_amount_buttons()[1]->click();
    EXPECT_EQ(window.received_field()->text(), "193");
    window.received_field()->setText(QStringLiteral("200"));
    EXPECT_EQ(window.change_field()->text(), "7");
    window.lock_button()->click();
    EXPECT_FALSE(window.received_field()->isEnabled());
    window.payment_button(QStringLiteral("刷卡"))->click();
    EXPECT_EQ(window.method_field()->text(), "刷卡");
}

TEST_F(ProjectCashierTest, OneSalePerMethodBooksEverythingOnceAndPrintsTheReceipt) {
    seed_items();
    QStringList methods;
    for (const QString& method : {"现金", "刷卡", "支付宝", "微信", "团购"}) {
        SCOPED_TRACE(method.toStdString());
        const auto logs_before = server_logs().size();
        // Removes the previous pass's file, so that the check for it below proves that this sale
        // wrote one.
        QFile::remove(pdf_path());
        {
            ProjectCashierWindow window(session());
            fill_sale(window, method);
            EXPECT_EQ(window.received_field()->text(), kDue);
            window.settle_project_checkout();
            EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
            EXPECT_TRUE(window.settle_button()->isEnabled());
            EXPECT_FALSE(window.isVisible());
            const QString printed = window.print_device().pages().first().value(0).text;
            EXPECT_EQ(printed, expected_receipt(printed, method));
            EXPECT_EQ(window.print_device().pages().size(), 1);
            // The saved copy holds the same text as the printed page, encoded in GBK.
            EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(printed));
            EXPECT_TRUE(QFile::exists(pdf_path()));
        }
        // Added before the comparison because the expected day line includes the sale just made.
        methods << method;
        EXPECT_EQ(server_day_line(), day_line_after(methods));
        EXPECT_EQ(local_day_line(), day_line_after(methods));
        EXPECT_EQ(server_logs().mid(logs_before), sale_logs(":", method));
        // Every earlier sale left four local rows, so the third sale's rows start at 8.
        EXPECT_EQ(local_logs().mid(4 * (methods.size() - 1)), sale_logs("-", method));
        // A settled sale empties the sale file, whereas a refused one keeps its lines.
        EXPECT_TRUE(cashier::read_sale_lines().isEmpty());
    }
    const QList<QStringList> one_day{{date_text(QDate::currentDate())}};
    // All five sales share a single line for the day; later ones update it and add no second one.
    EXPECT_EQ(server.rows(table_names::accounts, {"日期"}), one_day);
    EXPECT_EQ(local_rows(table_names::accounts, {"日期"}).size(), 1);
    // Of the five methods only Alipay and WeChat leave a detail row, in the order of the sales and
    // with "支付" added to the method's name.
    const QList<QStringList> details{{kDue, "支付宝支付"}, {kDue, "微信支付"}};
    EXPECT_EQ(server.rows(table_names::alipay_wechat, {"金额", "类型"}), details);
    EXPECT_EQ(local_rows(table_names::alipay_wechat, {"金额", "类型"}), details);
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(ProjectCashierTest, ASaleOfNothingNeedsNoMethodAndBooksNoTakings) {
    seed_items();
    ProjectCashierWindow window(session());
    window.settle_project_checkout();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    // The sale still counts as one non-member sale with the amount 0, while the cash count stays
    // empty.
    const QList<QStringList> line{{"", "1", "0"}};
    EXPECT_EQ(server.rows(table_names::accounts, {"现金笔数", "非会员消费数量", "非会员消费金额"}), line);
}

TEST_F(ProjectCashierTest, RefusedSalesBookNothingAndKeepTheSaleFile) {
    seed_items();
    struct Case {
        const char* what;
        QString received;
        QString method;
        QString trial_card;
        QString message;
    };
    // Each case spoils one thing in an otherwise valid sale: 456 is one below the due, and "2OO"
    // is written with the letter O instead of zeros.
    const QList<Case> cases{
        {"below the due", "456", "现金", "按摩", "收款金额不足！"},
        {"no method", kDue, "", "按摩", "请选择收银方式！"},
        {"negative", "-1", "现金", "按摩", "收款金额不能小于0！"},
        {"no number", "2OO", "现金", "按摩", "金额输入错误！"},
        {"banned word in the trial card", kDue, "现金", "按摩 OR 1", "体验卡：包含系统屏蔽字:  OR  请删除！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        ProjectCashierWindow window(session());
        fill_sale(window, c.method);
        window.trial_card_list()->setCurrentText(c.trial_card);
        // Must come after fill_sale, because clicks on the tiles make the received amount follow
        // the due and would overwrite this value.
        window.received_field()->setText(c.received);
        window.settle_project_checkout();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(window.settle_button()->isEnabled());
        // Two lines, one for each item clicked; the quick amount has none.
        EXPECT_EQ(cashier::read_sale_lines().size(), 2);
        EXPECT_TRUE(server.rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(server_logs().isEmpty());
        EXPECT_TRUE(local_rows(table_names::accounts, {"日期"}).isEmpty());
        EXPECT_TRUE(local_logs().isEmpty());
        EXPECT_FALSE(QFile::exists(receipt_copy_path()));
    }
}

TEST_F(ProjectCashierTest, OfflineSaleIsOneQueueEntryAndTheReplayBooksItAsOnline) {
    seed_items();
    session().offline = true;
    {
        ProjectCashierWindow window(session());
        fill_sale(window, QStringLiteral("微信"));
        window.settle_project_checkout();
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        const QString printed = window.print_device().pages().first().value(0).text;
        EXPECT_EQ(printed, expected_receipt(printed, QStringLiteral("微信")));
    }
    // The local books are complete as soon as the offline sale is settled, while the server has
    // nothing until the replay.
    EXPECT_EQ(local_day_line(), day_line_after({"微信"}));
    EXPECT_EQ(local_logs(), sale_logs("-", "微信"));
    EXPECT_TRUE(server.rows(table_names::accounts, {"日期"}).isEmpty());
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    const QString day = date_text(QDate::currentDate());
    // The entry is a list of commands, and this one must come first. The checks below match whole
    // commands at any position in the same entry.
    EXPECT_EQ(queue[0].value(0), "{37}{acct1}{总店}{" + day + "}{acct1}{总店}");
    EXPECT_TRUE(queue[0].contains("{194}{acct1}{总店}{10}{acct1}{总店}{" + day + "}"));
    EXPECT_TRUE(queue[0].contains("{195}{acct1}{总店}{acct1}{总店}{" + day + "}"));

    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()).result, SyncResult::Done);
    EXPECT_EQ(server_day_line(), day_line_after({"微信"}));
    // The replayed rows carry the server's ":" marker, exactly as after an online sale, and not
    // the "-" of the local rows.
    EXPECT_EQ(server_logs(), sale_logs(":", "微信"));
    const QList<QStringList> detail{{kDue, "微信支付"}};
    EXPECT_EQ(server.rows(table_names::alipay_wechat, {"金额", "类型"}), detail);
}

// The change is the received amount less the due and may be negative: 100 against 152 shows -52.
// Empty or unreadable input shows an empty text, not 0, which would look like an exact payment.
TEST(CashierChange, NoChangeIsShownForAnAmountThatIsNoNumber) {
    const struct {
        const char* received;
        double due;
        const char* change;
    } cases[] = {{"200", 152, "48"}, {"152", 152, "0"}, {"100", 152, "-52"}, {"2OO", 152, ""}, {"", 152, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(cashier::change_text(QString::fromUtf8(c.received), c.due), QString::fromUtf8(c.change)) << c.received;
}
