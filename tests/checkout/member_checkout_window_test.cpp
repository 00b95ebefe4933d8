// The member checkout end to end against the real qelmar-server: the window's rows and split, a sale
// per card kind with its card row, day line, consumption line, log and receipt, the password prompt,
// the freeze prompts, refusals, the offline road with its replay, the member's message, the photo,
// the region strip, the points window and the notebook.
#include "app/desk_clock_window.h"
#include "app/help_topics_window.h"
#include "app/notes_window.h"
#include "checkout/cashier_store.h"
#include "checkout/member_checkout_window.h"
#include "checkout/points_consumption_window.h"
#include "core/date_text.h"
#include "core/file_names.h"
#include "core/gbk_text.h"
#include "core/ini_file.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_freeze_window.h"
#include "members/card_type_settings_window.h"
#include "members/recharge_window.h"
#include "printing/receipt_layout.h"
#include "protocol/table_definitions.h"
#include "reports/accounts_window.h"
#include "sales/card_password_prompt.h"
#include "sales/card_payment_store.h"
#include "sales/member_store.h"

#include "support/file_helpers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/python_server.h"
#include "support/raw_peer.h"
#include "support/store_test.h"

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The column lists below fix the order in which values are written and read back. A change of
// order here changes what the plain lists of values in the tests mean.
const QString kMembers = QStringLiteral("会员资料表");
const QStringList kItemFields{"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"};
// add_card() takes the first twelve values in this order and adds the account and store itself.
const QStringList kMemberFields{"卡号", "客户姓名", "卡类型", "卡片余额", "积分", "场内折扣", "到期日期",
                                "备注",  "包含项目", "状态",   "卡密码", "客户手机号", "授权账号", "授权门店"};
// server_card() and local_card() give exactly these five values in this order; the tests pick
// single ones by index, points being 1 and the state 3.
const QStringList kCardState{"卡片余额", "积分", "包含项目", "状态", "冻结理由"};
// The first pair is the takings by one payment method, the second counts the member sales whatever
// they were paid with. For a sale of 125 with 100 from the balance they read 1, 25 and 1, 125.
const QStringList kDayFields{"现金笔数", "现金金额", "会员消费数量", "会员消费金额"};
const QStringList kLineFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员"};
const QStringList kLogFields{"行为", "金额", "类型"};

QString today() { return date_text(QDate::currentDate()); }
QString next_year() { return date_text(QDate::currentDate().addYears(1)); }

// Items and cards are put into the server's tables and into the local ones alike, so that a sale
// can be made online or offline and both sides can be compared afterwards. The four cards cover
// the cases the checkout tells apart: C1 has counted uses, S1 a balance with a password, Y1 a term
// that ends today, and F1 is frozen.
class MemberCheckoutTest : public PrintingStoreTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp would merely return from that function. The macro
        // stops this one as well, so no rows are inserted without a server.
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        // The third value is the item's discount in tenths: 洗浴 at 10 stays at 50, 按摩 at 8 sells
        // for 100 × 8 ÷ 10 = 80. The amounts in the tests below start from these two prices.
        for (const QStringList& item : {QStringList{"洗浴", "50", "10"}, QStringList{"按摩", "100", "8"}})
            seed(table_names::item_settings, kItemFields, item + QStringList{"acct1", "总店"});
        // Count card with two 洗浴 left, a balance of 100, 10 points and a discount of 9. The phone
        // number is there for the message test.
        add_card({"C1", "张三", "次卡", "100", "10", "9", next_year(), "老客", "洗浴:2&丨", "正常", "", "13800000001"});
        add_card({"S1", "李四", "储值卡", "100", "0", "8", next_year(), "", "", "正常", members::card_password_text("1234"), ""});
        // A term that ends today counts as over, so this card sells nothing. Its 9999 uses are how
        // a period card is kept; the receipt prints such a count as 不限次.
        add_card({"Y1", "王五", "年限卡", "0", "0", "10", today(), "", "洗浴:9999&丨", "正常", "", ""});
        add_card({"F1", "赵六", "次卡", "100", "0", "10", next_year(), "", "洗浴:5&丨", "冻结", "", ""});
    }
    // The photo tests set this variable. Removing it here also covers a test that ended early at a
    // failed assertion.
    void TearDown() override {
        PrintingStoreTest::TearDown();
        qunsetenv("QELMAR_PHOTO_HTTP_BASE");
    }
    // Both stores get the same row. An assertion that fails here returns from this helper alone,
    // so the test itself carries on.
    void seed(const QString& table, const QStringList& fields, const QStringList& values) {
        ASSERT_TRUE(server.insert_row(table, fields, values));
        ASSERT_TRUE(seed_local_row(table, fields, values));
    }
    // Taken by value because the account and store are appended to the list.
    void add_card(QStringList values) {
        values << "acct1" << "总店";
        seed(kMembers, kMemberFields, values);
    }
    // The state of one card as the server has it, without the leading card number. A card that is
    // not found gives an empty list, which fails a comparison with five values.
    QStringList server_card(const QString& card) const {
        for (const QStringList& row : server.rows(kMembers, QStringList{"卡号"} + kCardState))
            if (row[0] == card)
                return row.mid(1);
        return {};
    }
    // The same five values from the desk's local table, so both results can be compared with one
    // expected list.
    QStringList local_card(const QString& card) const {
        for (const QStringList& row : local_rows(kMembers, QStringList{"卡号"} + kCardState))
            if (row[0] == card)
                return row.mid(1);
        return {};
    }
    // Three 洗浴 (two on the card, one beyond) and one 按摩 on C1.
    static void fill_count_card_sale(MemberCheckoutWindow& window) {
        // The sale comes to 125 on C1: two 洗浴 use up the card, the third costs 50 × 9 ÷ 10 = 45
        // and 按摩 80. The balance pays 100 and 25 are left for the chosen method.
        for (int i = 0; i < 3; ++i)
            window.rows()[0].button->click();
        window.rows()[1].button->click();
    }
    // Checks out, answering the freeze prompt (if one comes) with the button.
    static void check_out(MemberCheckoutWindow& window, QMessageBox::StandardButton answer = QMessageBox::No) {
        // The watcher has to be in place before the click, since the prompt is modal and holds up
        // the call until it is answered. If no prompt appears, the callback just does not run.
        const auto prompt = when_modal<QMessageBox>([answer](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("卡片过期提醒"));
            box->button(answer)->click();
        });
        window.checkout_button()->click();
    }
    // The kept copy of the receipt is in GBK, so it is converted before being compared with the
    // texts here.
    QString receipt() const { return from_gbk(file_bytes(receipt_copy_path())); }

    MessageRecorder recorder;
};

// The button opens a window of the type modally (closed again at once).
template <typename Window>
void expect_opens(QPushButton* button) {
    // The watcher stops being active once it has met its window. One that is still active after
    // the click shows that no window of this type came up.
    const auto opened = when_modal<Window>([](Window* shown) { shown->reject(); });
    button->click();
    EXPECT_FALSE(opened->isActive()) << button->text().toStdString();
}

// Whether anything is printed on the page.
bool has_ink(const QImage& page) {
    // Every second pixel in both directions is enough to find printed text and reads a quarter of
    // the points. Pale grey is not counted as print.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            if (page.pixelColor(x, y).lightness() < 128)
                return true;
    return false;
}

TEST_F(MemberCheckoutTest, RowsAndTheSplitFollowTheQuantities) {
    MemberCheckoutWindow window(session(), "C1");
    ASSERT_EQ(window.rows().size(), 2);
    EXPECT_EQ(window.rows()[0].button->text(), "洗浴 50￥");
    EXPECT_EQ(window.rows()[1].button->text(), "按摩 80￥");
    // The tags rise by two from one row to the next.
    EXPECT_EQ(window.rows()[0].quantity->property("tag").toInt(), 1000);
    EXPECT_EQ(window.rows()[1].quantity->property("tag").toInt(), 1002);
    EXPECT_EQ(window.card_label("客户姓名")->text(), "张三");
    EXPECT_EQ(window.card_label("场内折扣")->text(), "9");
    // The columns are item, uses on the card, quantity sold and how many of them are beyond the
    // card. The last two are empty until something is added.
    EXPECT_EQ(list_rows(*window.included_list(), 4), QList<QStringList>({{"洗浴", "2", "", ""}}));
    // The steps build on each other, so their order matters. The third 洗浴 is beyond the two uses
    // and takes 45 from the balance of 100. Adding 按摩 makes 125: the balance gives its 100 and 25
    // are due. Taking 按摩 off again brings the balance back to 55, and the last step changes
    // nothing. The amount is that of the step's own row, the rest that of the whole sale.
    const struct {
        int row;
        bool add;
        QString amount, balance_part, cash_due, total, balance;
        QString beyond; // 超出 of the included item: never below 0
    } steps[] = {
        {0, true, "0", "0", "0", "0", "100", "0"},     // within the card's uses
        {0, true, "0", "0", "0", "0", "100", "0"},
        {0, true, "45", "45", "0", "45", "55", "1"},   // one beyond: 50 × 9 ÷ 10 from the balance
        {1, true, "80", "100", "25", "125", "0", "1"}, // not included on a count card: list price; the rest is due
        {1, false, "0", "45", "0", "45", "55", "1"},   // the right click lowers it again
        {1, false, "0", "45", "0", "45", "55", "1"},   // not below 0
    };
    for (const auto& step : steps) {
        if (step.add)
            window.add_one(step.row);
        else
            window.remove_one(step.row);
        EXPECT_EQ(window.included_list()->topLevelItem(0)->text(3), step.beyond);
        EXPECT_EQ(window.rows()[step.row].amount->text(), step.amount);
        EXPECT_EQ(window.balance_part_label()->text(), step.balance_part);
        EXPECT_EQ(window.cash_due_label()->text(), step.cash_due);
        EXPECT_EQ(window.total_label()->text(), step.total);
        EXPECT_EQ(window.card_label("卡片余额")->text(), step.balance);
    }
    EXPECT_EQ(list_rows(*window.included_list(), 4), QList<QStringList>({{"洗浴", "2", "3", "1"}}));
    // The sale in progress is also kept in a file while the window is open.
    EXPECT_EQ(ini_value(cashier::sale_file_path(), "金额", "洗浴", "0"), "45");
    // Nothing is due in cash at this point, so the whole 50 received is change.
    window.received_field()->setText("50");
    EXPECT_EQ(window.change_field()->text(), "50");
    // Closing without a sale has to empty the sale file, or the lines would turn up in a later
    // sale.
    window.reject();
    EXPECT_TRUE(cashier::read_sale_lines().isEmpty());
}

TEST_F(MemberCheckoutTest, ACountCardSaleWritesEveryRecord) {
    MemberCheckoutWindow window(session(), "C1");
    fill_count_card_sale(window);
    recorder.messages.clear();
    // The freeze prompt comes before the method is asked for.
    check_out(window, QMessageBox::No);
    // Only the message about the method has been recorded, and the card is as before: without a
    // method the sale stops before it writes anything.
    EXPECT_EQ(recorder.messages, QStringList{"请选择收银方式！"});
    EXPECT_EQ(server_card("C1"), QStringList({"100", "10", "洗浴:2&丨", "正常", ""}));
    window.payment_button("现金")->click();
    EXPECT_EQ(window.method_field()->text(), "现金");
    // The sale uses the card up: the prompt, answered no, lets it go on unfrozen.
    check_out(window, QMessageBox::No);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The balance of 100 is spent, and the 10 points grow by the full 125 of the sale, not by the
    // 25 paid in cash. Three 洗浴 against two uses leave 0 and not -1, the third having been paid
    // for.
    const QStringList card{"0", "135", "洗浴:0&丨", "正常", ""};
    EXPECT_EQ(server_card("C1"), card);
    EXPECT_EQ(local_card("C1"), card);
    // Cash takings are one payment of 25; the member sales are one of 125. The balance part does
    // not count as cash.
    EXPECT_EQ(server.rows(table_names::accounts, kDayFields), QList<QStringList>({{"1", "25", "1", "125"}}));
    EXPECT_EQ(local_rows(table_names::accounts, kDayFields), QList<QStringList>({{"1", "25", "1", "125"}}));
    // The spacing is part of the stored text, which is compared literally here and again in the
    // operation log.
    const QString items = "洗浴  X 3次  45元丨按摩  X 1次  80元丨";
    const QStringList line{"C1", today(), items, "本次余额消费:    100元  本次现金消费:    25元  总消费:125元",
                           "洗浴:0&丨", "0", "125", "老板"};
    EXPECT_EQ(server.rows(table_names::member_consumption, kLineFields), QList<QStringList>{line});
    EXPECT_EQ(local_rows(table_names::member_consumption, kLineFields), QList<QStringList>{line});
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields).last(),
              QStringList({"会员消费 卡号:C1 消费项目:" + items, "125", "会员消费/现金"}));
    // The receipt shows the same items without the "丨" marks, one to a line and ending in "\r\n",
    // and the balance as it is after the sale.
    const QString printed = receipt();
    EXPECT_TRUE(printed.contains("消费项目:    \r\n洗浴  X 3次  45元\r\n按摩  X 1次  80元\r\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("会员卡号:    C1\r\n卡片余额:    0\r\n到期日期:    " + next_year() + "\r\n"
                                 "本次余额消费:    100元\r\n本次现金消费:    25元\r\n总消费:125元\r\n卡内剩余项目:\r\n洗浴:0\r\n"))
        << printed.toStdString();
    EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
    // A finished sale leaves no lines behind for the next one.
    EXPECT_TRUE(cashier::read_sale_lines().isEmpty());
}

TEST_F(MemberCheckoutTest, AStoredValueCardWithAPasswordAsksItFirst) {
    MemberCheckoutWindow window(session(), "S1");
    // Both discounts apply on a stored-value card: 100 × 8 ÷ 10 = 80 for the item, then the card's
    // 8 makes it 80 × 8 ÷ 10 = 64. On the count card the same item stays at 80.
    window.rows()[1].button->click(); // 80 × 8 ÷ 10 from the balance
    EXPECT_EQ(window.balance_part_label()->text(), "64");
    // A closed prompt writes nothing.
    {
        const auto prompt = when_modal<CardPasswordPrompt>([](CardPasswordPrompt* asked) { asked->reject(); });
        window.checkout_button()->click();
    }
    // The window stays open after the cancelled prompt, so the same sale is checked out again
    // below.
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(server_card("S1"), QStringList({"100", "0", "", "正常", ""}));
    EXPECT_TRUE(server.rows(table_names::member_consumption, kLineFields).isEmpty());
    recorder.messages.clear();
    {
        // A wrong password empties the field and keeps the prompt open. The right one is confirmed
        // with the Enter key, so both ways of confirming are used.
        const auto prompt = when_modal<CardPasswordPrompt>([](CardPasswordPrompt* asked) {
            asked->password_field()->setText("0000");
            asked->confirm_button()->click();
            EXPECT_TRUE(asked->password_field()->text().isEmpty());
            asked->password_field()->setText("1234");
            emit asked->password_field()->returnPressed();
        });
        window.checkout_button()->click();
    }
    EXPECT_EQ(recorder.messages, QStringList{"卡片密码输入错误，请重新输入"});
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // 100 - 64 = 36 remain, and the 64 spent become points.
    EXPECT_EQ(server_card("S1"), QStringList({"36", "64", "", "正常", ""}));
    EXPECT_EQ(local_card("S1"), QStringList({"36", "64", "", "正常", ""}));
    // Paid from the balance alone: no method, no takings.
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields).last(),
              QStringList({"会员消费 卡号:S1 消费项目:按摩  X 1次  64元丨", "64", "会员消费/"}));
    // The cash columns are empty and not "0", because no cash payment has been booked on this day.
    EXPECT_EQ(server.rows(table_names::accounts, kDayFields), QList<QStringList>({{"", "", "1", "64"}}));
}

TEST_F(MemberCheckoutTest, EachCardKindSoldByItsMethod) {
    add_card({"Y2", "钱七", "年限卡", "0", "0", "10", next_year(), "", "洗浴:9999&丨", "正常", "", ""});
    add_card({"S2", "孙八", "储值卡", "50", "0", "9", next_year(), "", "搓背:0&丨", "正常", "", ""});
    // The cases share one store and one day, so the member sale count and amount add up: 1 and 80
    // after the first, then 2 and 80 + 72 = 152 after the second. The pair of the payment method
    // belongs to one case, as each pays by another method. The period card goes from 9999 to 9998
    // uses although it has no limit. On S2 the item costs 80 × 9 ÷ 10 = 72.
    const struct {
        QString card;
        QList<int> rows;
        QString method;
        QStringList card_after; // 卡片余额, 积分, 包含项目, 状态, 冻结理由
        QStringList day_fields;
        QStringList day_values; // the method's pair, 会员消费数量, 会员消费金额
        QString items, amount;
        QString receipt_items;  // the receipt from "卡内剩余项目:" to "时间: "
    } cases[] = {
        // A period card: its item within, the other at list price, all by the method; its uses unlimited.
        {"Y2", {0, 1}, "微信", {"0", "80", "洗浴:9998&丨", "正常", ""}, {"微信笔数", "微信金额"}, {"1", "80", "1", "80"},
         "洗浴  X 1次  0元丨按摩  X 1次  80元丨", "本次余额消费:    0元  本次现金消费:    80元  总消费:80元",
         "卡内剩余项目:\r\n洗浴:不限次\r\n时间: "},
        // A stored-value card: 72 after its discount, 50 from the balance, 22 by the method; the prompt of
        // the emptied balance answered no. Its items hold no uses, so the receipt names none.
        {"S2", {1}, "支付宝", {"0", "72", "搓背:0&丨", "正常", ""}, {"支付宝笔数", "支付宝金额"}, {"1", "22", "2", "152"},
         "按摩  X 1次  72元丨", "本次余额消费:    50元  本次现金消费:    22元  总消费:72元", "卡内剩余项目:\r\n时间: "},
    };
    int page = 0;
    for (const auto& c : cases) {
        MemberCheckoutWindow window(session(), c.card);
        for (const int row : c.rows)
            window.rows()[row].button->click();
        window.payment_button(c.method)->click();
        check_out(window);
        ASSERT_EQ(window.result(), QDialog::Accepted) << c.card.toStdString();
        EXPECT_EQ(server_card(c.card), c.card_after);
        EXPECT_EQ(local_card(c.card), c.card_after);
        const QStringList day_fields = c.day_fields + QStringList{"会员消费数量", "会员消费金额"};
        EXPECT_EQ(server.rows(table_names::accounts, day_fields), QList<QStringList>{c.day_values});
        EXPECT_EQ(local_rows(table_names::accounts, day_fields), QList<QStringList>{c.day_values});
        QList<QStringList> lines;
        // The line of the first card is still in the table when the second is checked, so lines
        // are picked by card.
        for (const QStringList& line : server.rows(table_names::member_consumption, kLineFields))
            if (line[0] == c.card)
                lines << line;
        EXPECT_EQ(lines, QList<QStringList>({{c.card, today(), c.items, c.amount, c.card_after[2], c.card_after[0],
                                              c.card_after[1], "老板"}}));
        EXPECT_EQ(server.rows(table_names::operation_log, kLogFields).last(),
                  QStringList({"会员消费 卡号:" + c.card + " 消费项目:" + c.items, c.card_after[1], "会员消费/" + c.method}));
        EXPECT_TRUE(receipt().contains("会员卡号:    " + c.card + "\r\n卡片余额:    " + c.card_after[0] + "\r\n"))
            << receipt().toStdString();
        EXPECT_TRUE(receipt().contains(c.receipt_items)) << receipt().toStdString();
        // The number gives each drawn page a name of its own, so the second case cannot read the
        // picture of the first.
        const QImage drawn = pdf_first_page(pdf_path(), pdf_dir.filePath(QString::number(++page)));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_GT(drawn.height(), drawn.width()); // a receipt roll
        EXPECT_TRUE(has_ink(drawn));
    }
}

TEST_F(MemberCheckoutTest, ARefusedSaleWritesNothing) {
    add_card({"S2", "孙八", "储值卡", "50", "0", "9", next_year(), "", "", "正常", "", ""});
    MemberCheckoutWindow window(session(), "S2");
    // 50 × 9 ÷ 10 = 45 fits the balance of 50 that the window has read. The payment of 40 that
    // follows leaves 10, so the sale on the screen is no longer covered.
    window.rows()[0].button->click(); // 45 from the balance
    // Spent at another desk after this window read the card.
    ASSERT_TRUE(card_payments::pay(session(), "S2", "40"));
    // The state is noted after that payment, which changes the card and the log itself. A
    // difference found later can then only come from the refused sale.
    const QStringList card = server_card("S2");
    const auto log = server.rows(table_names::operation_log, kLogFields);
    recorder.messages.clear();
    window.checkout_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"卡片余额不足，请重新读卡！"});
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(server_card("S2"), card);
    EXPECT_EQ(local_card("S2"), card);
    EXPECT_TRUE(server.rows(table_names::member_consumption, kLineFields).isEmpty());
    // No row for the day exists at all, as opposed to a row with zeros.
    EXPECT_EQ(server.rows(table_names::accounts, {"会员消费数量"}), QList<QStringList>());
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields), log);
    // The sale is still on the desk for another try.
    EXPECT_EQ(cashier::read_sale_lines().size(), 1);

    // Wrong passwords until the server holds the card back: the prompt says so and nothing is written.
    MemberCheckoutWindow guarded(session(), "S1");
    guarded.rows()[0].button->click();
    recorder.messages.clear();
    {
        const auto prompt = when_modal<CardPasswordPrompt>([](CardPasswordPrompt* asked) {
            // Five wrong passwords, then the right one. That one is refused too, because the
            // server by then holds the card back for a time.
            for (const QString typed : {"1", "2", "3", "4", "5", "1234"}) {
                asked->password_field()->setText(typed);
                asked->confirm_button()->click();
            }
            asked->reject();
        });
        guarded.checkout_button()->click();
    }
    // The last message is compared, since the earlier attempts have left messages of their own.
    EXPECT_EQ(recorder.messages.last(), "密码错误次数过多，请60秒后再试");
    EXPECT_EQ(server_card("S1"), QStringList({"100", "0", "", "正常", ""}));
    EXPECT_TRUE(server.rows(table_names::member_consumption, kLineFields).isEmpty());
}

TEST_F(MemberCheckoutTest, FrozenAndExpiredCardsSellNothing) {
    const struct {
        QString card, message;
    } cases[] = {{"F1", "卡片状态异常，可能已冻结！"}, {"Y1", "卡片已过期，请提示客人！"}};
    for (const auto& c : cases) {
        MemberCheckoutWindow window(session(), c.card);
        recorder.messages.clear();
        // The click is refused with a message, and the quantity stays at 0, so the card cannot
        // even start a sale.
        window.rows()[0].button->click();
        EXPECT_EQ(window.rows()[0].quantity->text(), "0");
        EXPECT_EQ(recorder.messages, QStringList{c.message});
    }
    MemberCheckoutWindow frozen(session(), "F1");
    recorder.messages.clear();
    // The frozen card is refused without a prompt: no watcher is set up here, unlike for the
    // expired card below.
    frozen.checkout_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"卡片状态异常，可能已冻结！"});
    // The period card over its term: "no" leaves it, "yes" freezes it; it sells nothing either way.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // A new window is opened for each answer. "No" has to come first, since "yes" freezes the
        // card for good and the prompt could not be tried again on it.
        MemberCheckoutWindow expired(session(), "Y1");
        recorder.messages.clear();
        check_out(expired, answer);
        EXPECT_EQ(recorder.messages, QStringList{"卡片已过期，请提示客人！"});
        EXPECT_NE(expired.result(), QDialog::Accepted);
    }
    EXPECT_EQ(server_card("Y1"), QStringList({"0", "0", "洗浴:9999&丨", "冻结", "卡片过期"}));
    EXPECT_EQ(local_card("Y1").mid(3), QStringList({"冻结", "卡片过期"}));
    // One line in the log: the freeze after "yes". The answer "no" writes none.
    EXPECT_EQ(server.rows(table_names::operation_log, kLogFields),
              QList<QStringList>({{"冻结会员卡-卡号:Y1  理由:卡片过期", "0", "冻结会员卡"}}));
    EXPECT_TRUE(server.rows(table_names::member_consumption, kLineFields).isEmpty());
}

TEST_F(MemberCheckoutTest, OfflineTheSaleIsOneQueuedOperationReplayedLater) {
    session().offline = true;
    {
        // S1 has a password, and the sale is refused while offline. The queue must stay empty, or
        // the sale would be made later without the password having been checked.
        MemberCheckoutWindow window(session(), "S1");
        window.rows()[1].button->click();
        recorder.messages.clear();
        window.checkout_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
        EXPECT_TRUE(read_offline_queue().isEmpty());
    }
    MemberCheckoutWindow window(session(), "C1");
    fill_count_card_sale(window);
    window.payment_button("刷卡")->click();
    check_out(window, QMessageBox::Yes);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The sale and the freeze answered with "yes" are one operation in the queue, so a replay
    // cannot carry out one without the other.
    EXPECT_EQ(read_offline_queue().size(), 1);
    // The local card is charged and frozen at once, so the desk cannot sell on it again while
    // offline. The reason is the same as for an expired card, though this one was used up.
    const QStringList card{"0", "135", "洗浴:0&丨", "冻结", "卡片过期"};
    EXPECT_EQ(local_card("C1"), card);
    // The server learns nothing of the sale until the replay; it still has the state from SetUp.
    EXPECT_EQ(server_card("C1"), QStringList({"100", "10", "洗浴:2&丨", "正常", ""}));
    // The desk has to be online again before the queue is sent.
    session().offline = false;
    EXPECT_EQ(synchronise_offline_queue(session()).message, "数据同步完成！");
    EXPECT_EQ(server_card("C1"), card);
    EXPECT_EQ(server.rows(table_names::member_consumption, {"剩余项目", "卡片余额"}),
              QList<QStringList>({{"洗浴:0&丨", "0"}}));
    // The method chosen at the sale goes along with the operation: 刷卡 is booked under the pos
    // columns, with 25 of the 125.
    EXPECT_EQ(server.rows(table_names::accounts, {"pos笔数", "pos金额", "会员消费数量", "会员消费金额"}),
              QList<QStringList>({{"1", "25", "1", "125"}}));
}

TEST_F(MemberCheckoutTest, AReplayedSaleIsCheckedAgainAndARefusalStopsIt) {
    session().offline = true;
    MemberCheckoutWindow window(session(), "C1");
    fill_count_card_sale(window); // 100 from the balance
    window.payment_button("现金")->click();
    check_out(window);
    ASSERT_EQ(window.result(), QDialog::Accepted);
    session().offline = false;
    // Meanwhile the balance was spent at a desk online.
    ASSERT_TRUE(card_payments::pay(session(), "C1", "100"));
    // The queued sale wants 100 from the balance, but the payment online has taken it to 0. The
    // replay checks against the server's present state and not against the one the desk saw.
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report, SyncResult::Stopped);
    EXPECT_TRUE(report.message.contains("卡片余额不足，请重新读卡！")) << report.message.toStdString();
    // The refused operation stays in the queue and is not lost.
    EXPECT_EQ(read_offline_queue().size(), 1);
    // The balance and the points, 10 + 100 = 110, come from the payment online. The two uses are
    // untouched, so nothing of the refused sale was applied, not even its item part.
    EXPECT_EQ(server_card("C1"), QStringList({"0", "110", "洗浴:2&丨", "正常", ""}));
    EXPECT_TRUE(server.rows(table_names::member_consumption, kLineFields).isEmpty());
    EXPECT_EQ(server.rows(table_names::accounts, {"会员消费数量"}), QList<QStringList>());
}

TEST_F(MemberCheckoutTest, TheMessageFollowsTheStoreSwitchAndItsCount) {
    // A message is queued only if the store has the notice switched on and has messages left; the
    // second and third case take away one of the two.
    const struct {
        QString notice, quota;
        int queued;
    } cases[] = {{"是", "10", 1}, {"否", "10", 0}, {"是", "0", 0}};
    int sales = 0;
    for (const auto& c : cases) {
        // Both tables are emptied for each case, so that the quota is the one of this case and a
        // message in the outbox comes from its sale.
        ASSERT_TRUE(server.clear_table("门店短信"));
        ASSERT_TRUE(server.clear_table("短信发件箱"));
        ASSERT_TRUE(server.add_sms_quota("acct1", "总店", c.quota));
        ASSERT_TRUE(server.run_tool({"sms-notice", "acct1", "总店", c.notice}));
        MemberCheckoutWindow window(session(), "C1");
        // 按摩 is not included in the card, so the two 洗浴 remain, as the message says. A method is
        // needed from the second sale on: the first takes 80 of the balance of 100, the second
        // finds 20 and leaves 60 to pay.
        window.rows()[1].button->click();
        window.payment_button("现金")->click();
        check_out(window);
        ++sales;
        EXPECT_EQ(window.result(), QDialog::Accepted) << c.notice.toStdString() << c.quota.toStdString();
        const auto outbox = server.rows("短信发件箱", {"手机号", "内容"});
        ASSERT_EQ(outbox.size(), c.queued);
        if (c.queued)
            EXPECT_TRUE(outbox.first()[1].contains("】您本次消费:80 卡内剩余项目:洗浴:2&丨")) << outbox.first()[1].toStdString();
    }
    // The sales were recorded in all three cases; the message has no influence on them.
    EXPECT_EQ(server.rows(table_names::member_consumption, {"卡号"}).size(), sales);
}

TEST_F(MemberCheckoutTest, PhotoFromThePictureServerRegionsAndDetails) {
    QTemporaryDir site;
    // The folders below the temporary site repeat the path under which the window asks for the
    // photo, and the file name is made by the program's own function.
    const QString served = site.filePath("lpra/images/upload/kehuziliao/"
                                         + member_photo_remote_name("acct1", "总店", "C1"));
    QDir().mkpath(QFileInfo(served).absolutePath());
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(served, "JPG"));
    PythonServer pictures;
    ASSERT_TRUE(pictures.start(QStringLiteral("folder_http_server.py"), {site.path()}));
    // Set before the window is built, because the fetch starts while it is being constructed.
    qputenv("QELMAR_PHOTO_HTTP_BASE", pictures.url(QString()).toLatin1());
    MemberCheckoutWindow window(session(), "C1");
    QSignalSpy fetched(&window, &MemberCheckoutWindow::photo_fetched);
    // The fetch may be over already, and its signal would then not come again. Waiting is done
    // only while it is still running.
    if (window.photo_loading())
        ASSERT_TRUE(fetched.wait(10000)) << "the photo's fetch did not end";
    EXPECT_FALSE(window.photo_label()->pixmap().isNull());
    // Not stored.
    EXPECT_FALSE(QFile::exists(QDir(member_photo_folder()).filePath(member_photo_name("acct1", "总店", "C1"))));

    // A region works as a switch: the first click opens its window, the second closes it.
    window.toolbar_region_click(MemberCheckoutWindow::kClockRegion);
    ASSERT_NE(window.clock_window(), nullptr);
    EXPECT_TRUE(window.clock_window()->isVisible());
    window.toolbar_region_click(MemberCheckoutWindow::kClockRegion);
    // A closed window may be gone altogether or merely hidden. Both are accepted, and the pointer
    // is tested before it is used.
    EXPECT_TRUE(!window.clock_window() || !window.clock_window()->isVisible());
    window.toolbar_region_click(MemberCheckoutWindow::kHelpRegion);
    ASSERT_NE(window.help_window(), nullptr);
    EXPECT_TRUE(window.help_window()->isVisible());
    window.toolbar_region_click(MemberCheckoutWindow::kHelpRegion);
    EXPECT_TRUE(!window.help_window() || !window.help_window()->isVisible());
    window.toolbar_region_click(1); // region 1 opens nothing
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The checkout does not open the details itself; it sends a signal with the card number, which
    // is what is checked here.
    QSignalSpy details(&window, &MemberCheckoutWindow::consumption_details_requested);
    window.details_button()->click();
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details.first().first().toString(), "C1");
}

TEST_F(MemberCheckoutTest, APictureHostThatNeverAnswersDelaysNothingAndLeavesTheFrameEmpty) {
    RawPeer silent([](int fd) {
        char request[512];
        // Reads the request and sends nothing back. recv() ends the loop with 0 once the desk
        // closes the connection, or with a negative value on an error.
        while (::recv(fd, request, sizeof request, 0) > 0) {
        } // until the desk gives up
    });
    ASSERT_TRUE(silent.ok());
    qputenv("QELMAR_PHOTO_HTTP_BASE", QByteArray("http://127.0.0.1:") + QByteArray::number(silent.port()));
    qputenv("QELMAR_HTTP_TIMEOUT_MS", "4000");
    // A guard and not a line at the end, because a failed assertion leaves the test early and
    // TearDown removes the other variable only.
    const auto unset = qScopeGuard([] { qunsetenv("QELMAR_HTTP_TIMEOUT_MS"); });
    MemberCheckoutWindow window(session(), "C1");
    // The constructor has returned while the fetch is still running, and the card's data are there
    // already: the photo does not hold up the window.
    EXPECT_TRUE(window.photo_loading()) << "the window waited for the picture host";
    EXPECT_EQ(window.card_label("客户姓名")->text(), QStringLiteral("张三"));
    QSignalSpy fetched(&window, &MemberCheckoutWindow::photo_fetched);
    // The fetch should give up after its 4 seconds; the 30 leave room for a slow machine.
    ASSERT_TRUE(fetched.wait(30000)) << "the photo's fetch did not end at its time-out";
    // One connection: the fetch is not tried again after its time-out. The operator is not told
    // either, as the empty recorder shows.
    EXPECT_EQ(silent.accepted(), 1);
    EXPECT_TRUE(window.photo_label()->pixmap().isNull());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(MemberCheckoutTest, TheSmallButtonsOpenTheirWindowsForThisCard) {
    MemberCheckoutWindow window(session(), "C1");
    expect_opens<AccountsWindow>(window.side_button("日常账务"));
    expect_opens<CardTypeSettingsWindow>(window.side_button("卡类型"));
    expect_opens<RechargeWindow>(window.side_button("充值"));
    // Frozen in its window: the checkout knows it at once.
    {
        const auto frozen = when_modal<CardFreezeWindow>([](CardFreezeWindow* shown) {
            shown->reason_field()->setText("挂失");
            shown->password_field()->setText("pw123");
            shown->confirm_button()->click();
        });
        // The freeze window is modal, so the click returns when the callback above has filled it
        // in and confirmed it.
        window.side_button("冻结")->click();
    }
    EXPECT_EQ(server_card("C1").at(3), "冻结");
    recorder.messages.clear();
    // The same checkout window is used on, without being opened again, so it must have taken over
    // the new state when the freeze window closed.
    window.rows()[0].button->click();
    EXPECT_EQ(recorder.messages, QStringList{"卡片状态异常，可能已冻结！"});
    EXPECT_EQ(window.rows()[0].quantity->text(), "0");
}

TEST_F(MemberCheckoutTest, PointsAreSpentWithAReceipt) {
    PointsConsumptionWindow window(session(), "C1", false);
    EXPECT_EQ(window.current_points_field()->text(), "10");
    // The refusals come first and leave the 10 points as they are; 11 is one more than the card
    // has. The last case spends exactly all of them, so it has to stay at the end.
    const struct {
        QString typed, message;
    } cases[] = {{"", "请正确输入要消费的积分"}, {"0", "请输入正数积分值"}, {"11", "输入积分大于现有积分"}, {"10", "积分消费成！"}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        window.points_field()->setText(c.typed);
        window.confirm_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message});
    }
    EXPECT_EQ(server_card("C1").at(1), "0");
    EXPECT_EQ(window.current_points_field()->text(), "0");
    const QString printed = receipt();
    // The receipt gives the points as they were before the spending, 10, while the window and the
    // server already show 0.
    EXPECT_TRUE(printed.contains("会员卡号:    C1\r\n现有积分:    10\r\n\r\n本次消费积分:    10\r\n")) << printed.toStdString();
}

TEST_F(MemberCheckoutTest, NotesAndTheCardLookupOfTheMainPanel) {
    NotesWindow notes(session());
    notes.record_button()->click();
    // An empty note is refused, and the row check below finds just the one that was entered
    // afterwards.
    EXPECT_EQ(recorder.messages, QStringList{"请输入记录内容！"});
    notes.content_field()->setPlainText("明天进货");
    notes.record_button()->click();
    EXPECT_EQ(recorder.messages.last(), "记录成功！");
    const auto rows = server.rows("记事本表", {"录入者", "内容"});
    EXPECT_EQ(rows, QList<QStringList>({{"老板", "明天进货"}}));

    recorder.messages.clear();
    {
        // The lookup asks for the card number in a modal prompt, so the answer is prepared before
        // the call. No card NONE has been added, and the lookup ends with a message.
        const auto asked = when_modal<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue("NONE");
            dialog->accept();
        });
        open_member_checkout(session());
    }
    EXPECT_EQ(recorder.messages, QStringList{"未找到卡片信息！"});
}
} // namespace
