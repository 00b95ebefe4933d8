// The card renewal end to end against the real qelmar-server: the renewal window, the card as the
// server renews it, the takings and records, online and offline with the replay, and the receipt.
#include "core/card_renewal.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/gbk_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_renewal_store.h"
#include "members/renewal_window.h"
#include "printing/receipt_layout.h"
#include "printing/renewal_receipt.h"
#include "sales/group_buy_entry_window.h"

#include "support/file_helpers.h"
#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kItemSettings = QStringLiteral("项目设置表");
const QString kMembers = QStringLiteral("会员资料表");
// add_type() appends the account and the store to the values it is given, so these two columns
// must stay last.
const QStringList kTypeFields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种活动折扣", "卡种使用期限", "卡种包含项目", "卡类型",
                              "授权账号", "授权门店"};
// The account and the store stay last here too, because add_member() appends them.
const QStringList kMemberFields{"卡号", "卡名称", "卡类型", "到期日期", "包含项目", "卡片余额", "授权账号", "授权门店"};
// The expected cards are written in this order, and index 2 of a card read back is its balance.
const QStringList kCardFields{"到期日期", "包含项目", "卡片余额"};
const QStringList kConsumptionFields{"卡号", "时间", "消费项目", "消费金额", "剩余项目", "卡片余额", "增加积分", "操作员",
                                     "授权账号", "授权门店"};
const QStringList kRenewalFields{"日期", "续费金额", "续费卡号", "接待客服", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
// After the date comes a count and an amount for each payment method, in the same order as the
// methods in the takings test.
const QStringList kDayFields{"日期", "现金笔数", "现金金额", "pos笔数", "pos金额", "支付宝笔数", "支付宝金额", "微信笔数",
                             "微信金额", "团购笔数", "团购金额", "新增会员"};

QString today() { return date_text(QDate::currentDate()); }
// The expiry of card 1002 (two months from today), moved on by the months.
QString months_on(int months) { return date_text(QDate::currentDate().addMonths(2).addMonths(months - 2)); }

// Seeds one card of each kind, with its card type, on the server and in the local tables, so every
// test can compare both sides after a renewal. The printing base supplies the receipt copy and the
// PDF that are checked as well.
class CardRenewal : public PrintingStoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrintingStoreTest::SetUp());
        // The values follow kTypeFields: price 300, two discounts, a term of 12 months and then
        // the items, each written as name:count&丨.
        add_type({"次卡A", "300", "10", "10", "12", "A:10&丨B:5&丨C:7&丨", "次卡"});
        add_type({"储值卡B", "500", "9", "10", "1", "A:0&丨", "储值卡"});
        add_type({"年卡C", "1280", "10", "10", "12", "A:9999&丨", "年限卡"});
        // Another store's namesake, never taken.
        ASSERT_TRUE(server.insert_row(kItemSettings, kTypeFields, {"次卡A", "1", "10", "10", "1", "A:1&丨", "次卡", "acct1", "别店"}));
        // This card has no item C although its type lists C:7, which shows what a renewal does
        // with an item the card lacks.
        add_member({"1001", "次卡A", "次卡", "2026年1月10日", "A:3&丨B:0&丨", "0"});
        // months_on() adds the first two months as a step of their own because month ends are
        // clamped. From 31 December in a common year, two months lead to 28 February and one more
        // to 28 March, while three months at once would give 31 March.
        add_member({"1002", "储值卡B", "储值卡", months_on(2), "A:0&丨", "120"});
        add_member({"1003", "年卡C", "年限卡", "2020年1月1日", "A:9999&丨", "0"});
    }

    // On the server and in the local mirror.
    void add_type(QStringList values) {
        values << "acct1" << "总店";
        ASSERT_TRUE(server.insert_row(kItemSettings, kTypeFields, values));
        ASSERT_TRUE(seed_local_row(kItemSettings, kTypeFields, values));
    }
    void add_member(QStringList values) {
        values << "acct1" << "总店";
        ASSERT_TRUE(server.insert_row(kMembers, kMemberFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kMemberFields, values));
    }
    // Reads the card number only to find the row and drops it with mid(1), leaving the columns of
    // kCardFields. An unknown card gives an empty list, which fails any comparison with a real
    // card.
    QStringList server_card(const QString& number) {
        for (const QStringList& row : server.rows(kMembers, QStringList{"卡号"} + kCardFields))
            if (row[0] == number)
                return row.mid(1);
        return {};
    }
    // The same lookup in the local table, so both sides can be compared with one expected list.
    QStringList local_card(const QString& number) {
        for (const QStringList& row : local_rows(kMembers, QStringList{"卡号"} + kCardFields))
            if (row[0] == number)
                return row.mid(1);
        return {};
    }
    // Opens the window for the card, sets the discount and method, confirms; the window stays for checks.
    std::unique_ptr<RenewalWindow> renew(const QString& number, const QString& method = QStringLiteral("现金"),
                                         const QString& discount = QStringLiteral("10")) {
        const auto offer = card_renewals::load(session(), number);
        // A fatal assertion needs a function that returns void, so a missing offer is reported
        // here and the caller gets a null pointer.
        EXPECT_TRUE(offer) << number.toStdString();
        if (!offer)
            return nullptr;
        auto window = std::make_unique<RenewalWindow>(session(), *offer);
        window->discount_field()->setText(discount);
        // setText() does not emit textEdited, so the price would not follow the discount by
        // itself; the helper sets the matching price as well.
        window->discounted_price_field()->setText(discounted_price(offer->card_type.price, discount));
        if (!method.isEmpty()) {
            // The group-buy choice opens the code entry; its code is no part of the renewal.
            const auto entry = method == QStringLiteral("团购")
                                   ? when_modal<GroupBuyEntryWindow>([](GroupBuyEntryWindow* opened) { opened->reject(); })
                                   : nullptr;
            // The group-buy entry is modal and holds up this click until it is closed, so the
            // handler that rejects it has to be in place beforehand.
            window->payment_button(method)->click();
        }
        window->confirm_button()->click();
        return window;
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(CardRenewal, WindowShowsTheCardAndProposesThePrice) {
    const auto offer = card_renewals::load(session(), "1002");
    ASSERT_TRUE(offer);
    RenewalWindow window(session(), *offer);
    EXPECT_EQ(window.card_number_label()->text(), QStringLiteral("1002"));
    EXPECT_EQ(window.card_name_label()->text(), QStringLiteral("储值卡B"));
    EXPECT_EQ(window.card_kind_label()->text(), QStringLiteral("储值卡"));
    EXPECT_EQ(window.price_label()->text(), QStringLiteral("500"));
    EXPECT_EQ(window.discount_field()->text(), QStringLiteral("10"));
    EXPECT_EQ(window.discounted_price_field()->text(), QStringLiteral("500"));
    window.discount_field()->setText("8.5");
    // A discount set by code does not count as typed, so the signal is sent by hand to make the
    // window work out the price again: 500 at 8.5 is 425.
    emit window.discount_field()->textEdited("8.5");
    EXPECT_EQ(window.discounted_price_field()->text(), QStringLiteral("425"));
    EXPECT_EQ(window.staff_box()->count(), 1);
    EXPECT_EQ(window.staff_box()->itemText(0), QStringLiteral("老板"));
    // A payment button only puts its name into the method box, and that box is what a later
    // confirm goes by.
    window.payment_button("刷卡")->click();
    EXPECT_EQ(window.payment_method_box()->text(), QStringLiteral("刷卡"));

    // For an unknown card no window is opened; the call returns false and leaves one message.
    EXPECT_FALSE(open_renewal_for_card(session(), "9999"));
    EXPECT_EQ(recorder.messages, QStringList{kCardGoneMessage});
}

// Renews all three kinds in turn and then compares whole tables, so a missing, extra or misplaced
// row fails as well as a wrong value.
TEST_F(CardRenewal, EachKindIsRenewedByItsCardType) {
    struct Case {
        QString number, discount;
        QStringList card;                // 到期日期, 包含项目, 卡片余额 afterwards
        QList<QStringList> working_list;
    };
    // The term is added to the card's own expiry, not to today: 2020年1月1日 becomes 2021年1月1日. Card
    // 1001 gets 3+10 of A and 0+5 of B, while the type's C is not added. Card 1002 pays 500 at
    // discount 9, which is 450, and its balance goes from 120 to 570.
    const QList<Case> cases{
        {"1001", "10", {"2027年1月10日", "A:13&丨B:5&丨", "0"}, {{"A", "13"}, {"B", "5"}}},
        {"1002", "9", {months_on(3), "A:0&丨", "570"}, {{"A", "0"}}},
        {"1003", "10", {"2021年1月1日", "A:9999&丨", "0"}, {{"A", "9999"}}}, // unlimited stays unlimited
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        const auto window = renew(c.number, "现金", c.discount);
        EXPECT_EQ(recorder.messages, QStringList{kCardRenewedMessage}) << c.number.toStdString();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_EQ(server_card(c.number), c.card) << c.number.toStdString();
        EXPECT_EQ(local_card(c.number), c.card) << c.number.toStdString();
        // The window still shows its working list after it was accepted, with the same counts as
        // the stored item text.
        EXPECT_EQ(list_rows(*window->item_list(), 2), c.working_list);
    }
    // What each case pays, by the same index as cases: 300 and 1280 undiscounted, and 500 at 9 as
    // 450.
    const QString amounts[] = {"300", "450", "1280"};
    QList<QStringList> consumption, renewals, log, local_log;
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The consumption line repeats the items and the balance after the renewal, and adds 0
        // points.
        consumption << QStringList{c.number, today(), "办理卡片续费", amounts[i], c.card[1], c.card[2], "0", "老板", "acct1", "总店"};
        renewals << QStringList{today(), amounts[i], c.number, "老板", "acct1", "总店"};
        // The two sides word the log differently, in the text and in the type before the slash, so
        // each needs its own expected list.
        log << QStringList{"会员续费-金额:" + amounts[i] + "  会员卡号:" + c.number, amounts[i], "老板", "会员卡续费/现金", "acct1", "总店"};
        local_log << QStringList{"办理卡片续费-卡号：" + c.number, amounts[i], "老板", "办理卡片续费/现金", "acct1", "总店"};
    }
    EXPECT_EQ(server.rows("会员消费明细表", kConsumptionFields), consumption);
    EXPECT_EQ(local_rows("会员消费明细表", kConsumptionFields), consumption);
    EXPECT_EQ(server.rows("续费记录表", kRenewalFields), renewals);
    EXPECT_EQ(local_rows("续费记录表", kRenewalFields), renewals);
    EXPECT_EQ(server.rows("操作日志表", kLogFields), log);
    EXPECT_EQ(local_rows("操作日志表", kLogFields), local_log);
    // The receipt of the last renewal, with the card as the server left it.
    const QString receipt = from_gbk(file_bytes(receipt_copy_path()));
    EXPECT_TRUE(receipt.contains(QStringLiteral("续费会员卡号:    1003\r\n续费金额:    1280\r\n\r\n卡片余额:    0\r\n到期日期:    2021年1月1日\r\n")))
        << receipt.toStdString();
    EXPECT_TRUE(QFileInfo(pdf_path()).size() > 0);
}

TEST_F(CardRenewal, RefusalsWriteNothing) {
    // The field refused has the focus; a missing payment method is no field.
    using Field = QLineEdit* (RenewalWindow::*)() const;
    // Pointers to the getters let a case name the refused field before its window exists; they are
    // applied to the window further down.
    const Field discount = &RenewalWindow::discount_field, price = &RenewalWindow::discounted_price_field;
    struct Case {
        QString number, discount, price, method, message;
        Field refused;
    };
    // In the second case 525 is exactly what 10.5 makes of 500, so only the discount is out of
    // range and takes the focus. In the first the discount is 0 as well, yet the price field is
    // the one refused.
    const QList<Case> cases{
        {"1002", "0", "0", "现金", "价格错误！", price},
        {"1002", "10.5", "525", "现金", "价格错误！", discount},
        {"1002", "10", "abc", "现金", "价格错误！", price},
        {"1002", "", "500", "现金", "折扣不能为空，如不打折请填写10！", discount},
        {"1002", "10", "500", "", "请选择收银方式！", nullptr},
    };
    for (const Case& c : cases) {
        const auto offer = card_renewals::load(session(), c.number);
        ASSERT_TRUE(offer);
        RenewalWindow window(session(), *offer);
        window.show();
        window.discount_field()->setText(c.discount);
        window.discounted_price_field()->setText(c.price);
        if (!c.method.isEmpty())
            window.payment_button(c.method)->click();
        recorder.messages.clear();
        window.confirm();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
        if (c.refused) {
            // focusWidget() tells which child of this window would have the focus, even while the
            // window itself is not the active one.
            EXPECT_EQ(window.focusWidget(), (window.*c.refused)()) << c.message.toStdString();
        }
        // After a refusal the window can be used again: the button is enabled and the dialog has
        // not been accepted.
        EXPECT_TRUE(window.confirm_button()->isEnabled());
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    // A confirm that stops after the plan leaves the working list to the next one, which starts it anew.
    {
        const auto offer = card_renewals::load(session(), "1001");
        ASSERT_TRUE(offer);
        RenewalWindow window(session(), *offer);
        // The text is put into the box directly, as no button was clicked. It is refused like an
        // empty method, but only after the plan has filled the working list.
        window.payment_method_box()->setText("记账");
        recorder.messages.clear();
        window.confirm();
        EXPECT_EQ(recorder.messages, QStringList{"请选择收银方式！"});
        EXPECT_EQ(list_rows(*window.item_list(), 2), (QList<QStringList>{{"A", "13"}, {"B", "5"}}));
        window.payment_method_box()->setText("现金");
        window.confirm();
        // Still 13 and 5, not 23 and 10: the second confirm starts from the card's 3 and 0 instead
        // of adding to the list left by the first.
        EXPECT_EQ(list_rows(*window.item_list(), 2), (QList<QStringList>{{"A", "13"}, {"B", "5"}}));
        EXPECT_EQ(server_card("1001"), (QStringList{"2027年1月10日", "A:13&丨B:5&丨", "0"}));
        // The renewal just made was a real one, so the server tables it may have written to are
        // emptied. Otherwise the checks at the end could not show that the refusals wrote nothing.
        ASSERT_TRUE(server.clear_table("会员消费明细表"));
        ASSERT_TRUE(server.clear_table("续费记录表"));
        ASSERT_TRUE(server.clear_table("账目数据"));
        ASSERT_TRUE(server.clear_table("操作日志表"));
        ASSERT_TRUE(server.clear_table("支付宝微信明细表"));
    }
    // The card type deleted, then the card, after the window opened.
    for (const QString& table : {kItemSettings, kMembers}) {
        const auto offer = card_renewals::load(session(), "1001");
        ASSERT_TRUE(offer);
        RenewalWindow window(session(), *offer);
        window.discounted_price_field()->setText("300");
        window.payment_button("现金")->click();
        // The window already holds its offer when the table is emptied, so the loss shows only at
        // confirm. A missing card type and a missing card end in the same message.
        ASSERT_TRUE(server.clear_table(table));
        recorder.messages.clear();
        window.confirm();
        EXPECT_EQ(recorder.messages, QStringList{kCardGoneMessage});
    }
    // Finding no card has to stop the whole booking: no consumption line, no renewal record, no
    // takings and no log.
    EXPECT_TRUE(server.rows("会员消费明细表", kConsumptionFields).isEmpty());
    EXPECT_TRUE(server.rows("续费记录表", kRenewalFields).isEmpty());
    EXPECT_TRUE(server.rows("账目数据", kDayFields).isEmpty());
    EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
    EXPECT_EQ(local_card("1002"), (QStringList{months_on(2), "A:0&丨", "120"}));
}

// Renews one card five times, once by each payment method, so that all takings have to meet on the
// same day line.
TEST_F(CardRenewal, EachMethodBooksItsTakingsOnOneDayLine) {
    const QStringList methods{"现金", "刷卡", "支付宝", "微信", "团购"};
    for (const QString& method : methods) {
        recorder.messages.clear();
        renew("1002", method, "9");
        ASSERT_EQ(recorder.messages, QStringList{kCardRenewedMessage}) << method.toStdString();
        // The day's first renewal made the line; the later ones found it.
        ASSERT_EQ(server.rows("账目数据", kDayFields).size(), 1);
        ASSERT_EQ(local_rows("账目数据", kDayFields).size(), 1);
    }
    // Each method has one payment of 450. The last column, 新增会员, stays empty because a renewal
    // adds no member.
    const QStringList line{today(), "1", "450", "1", "450", "1", "450", "1", "450", "1", "450", ""};
    EXPECT_EQ(server.rows("账目数据", kDayFields), QList<QStringList>{line});
    EXPECT_EQ(local_rows("账目数据", kDayFields), QList<QStringList>{line});
    const QStringList detail_fields{"金额", "类型", "授权账号", "授权门店"};
    // Only 支付宝 and 微信 payments get a line in the detail table; the other three methods show in the
    // day line alone.
    const QList<QStringList> details{{"450", "支付宝支付", "acct1", "总店"}, {"450", "微信支付", "acct1", "总店"}};
    EXPECT_EQ(server.rows("支付宝微信明细表", detail_fields), details);
    EXPECT_EQ(local_rows("支付宝微信明细表", detail_fields), details);
    // Five renewals of 450 on top of the first 120 make 2370.
    EXPECT_EQ(server_card("1002")[2], QStringLiteral("2370"));
}

TEST_F(CardRenewal, ADesksRenewalAddsToAnotherDesksChange) {
    // The card type here has the items before the term, the reverse of kTypeFields, so its values
    // cannot be copied over from add_type().
    const RenewalInput input{"1002", "储值卡", {"储值卡B", "500", "9", "10", "A:0&丨", "1", "储值卡"}, "450", "现金", "老板"};
    const auto planned = card_renewals::plan(session(), input);
    ASSERT_TRUE(planned);
    // The plan is an estimate from the card as it is now: 120 + 450.
    EXPECT_EQ(planned->balance, QStringLiteral("570"));
    // Meanwhile another desk renews the same card.
    ASSERT_TRUE(send_without_reply(session(), command::renew_card,
                                   {{"卡种名称", "储值卡B"}, {"金额", "100"}, {"卡号", "1002"}}));
    // The server adds 450 to the card as it stands by then, so 120 + 100 + 450 gives 670 and the
    // two renewals move the expiry by a month each. The result returned and the local row both
    // take over the server's card instead of the planned 570.
    const auto renewed = card_renewals::record(session(), input, *planned);
    ASSERT_TRUE(renewed);
    const QStringList both{months_on(4), "A:0&丨", "670"};
    EXPECT_EQ(server_card("1002"), both);
    EXPECT_EQ((QStringList{renewed->expiry, renewed->items, renewed->balance}), both);
    EXPECT_EQ(local_card("1002"), both);
    // The consumption line holds the card as the server left it, not the desk's estimate.
    EXPECT_EQ(server.rows("会员消费明细表", {"剩余项目", "卡片余额"}), (QList<QStringList>{{"A:0&丨", "670"}}));
}

// Offline the desk books on its local card; the replay must then repeat the renewal on whatever
// the server's card has become.
TEST_F(CardRenewal, OfflineRenewalIsOneQueueEntryReplayedOntoTheServersCard) {
    session().offline = true;
    ASSERT_TRUE(seed_local_row("员工表", {{"用户名", "boss"}, {"姓名", "老板"}, {"职务", "管理"}, {"授权账号", "acct1"},
                                         {"授权门店", "总店"}}));
    recorder.messages.clear();
    const auto window = renew("1002", "支付宝", "9");
    ASSERT_EQ(recorder.messages, QStringList{kCardRenewedMessage});
    // With no server to ask, the local card takes the planned values: 120 + 450, and one month
    // more.
    EXPECT_EQ(local_card("1002"), (QStringList{months_on(3), "A:0&丨", "570"}));
    EXPECT_EQ(local_rows("会员消费明细表", kConsumptionFields),
              (QList<QStringList>{{"1002", today(), "办理卡片续费", "450", "A:0&丨", "570", "0", "老板", "acct1", "总店"}}));
    EXPECT_EQ(local_rows("续费记录表", kRenewalFields), (QList<QStringList>{{today(), "450", "1002", "老板", "acct1", "总店"}}));
    EXPECT_EQ(local_rows("操作日志表", kLogFields),
              (QList<QStringList>{{"办理卡片续费-卡号：1002", "450", "老板", "办理卡片续费/支付宝", "acct1", "总店"}}));
    EXPECT_EQ(local_rows("账目数据", {"日期", "支付宝笔数", "支付宝金额"}), (QList<QStringList>{{today(), "1", "450"}}));
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    QStringList codes;
    // Each text starts with its command code in braces: section() cuts at the first closing brace
    // and mid(1) drops the opening one, so {70}{acct1} gives 70.
    for (const QString& text : queue[0])
        codes << text.section(u'}', 0, 0).mid(1);
    // The eight commands of one renewal share a single entry, in a fixed order with the card's own
    // renewal first.
    EXPECT_EQ(codes, (QStringList{"70", "37", "40", "43", "72", "73", "74", "1"}));
    // The entry carries the amount paid, 450, and not the resulting balance of 570. That is why a
    // replay adds to the server's card and does not overwrite a change made in between.
    EXPECT_EQ(queue[0][0], QStringLiteral("{70}{acct1}{总店}{储值卡B}{450}{acct1}{总店}{1002}"));
    EXPECT_TRUE(server.rows("会员消费明细表", kConsumptionFields).isEmpty());

    // Meanwhile the card is topped up online at another desk.
    session().offline = false;
    ASSERT_TRUE(send_without_reply(session(), command::renew_card,
                                   {{"卡种名称", "储值卡B"}, {"金额", "100"}, {"卡号", "1002"}}));
    ASSERT_EQ(server_card("1002")[2], QStringLiteral("220"));
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    // The replay finds 220 and adds 450; the expiry has moved by one month for each of the two
    // renewals.
    EXPECT_EQ(server_card("1002"), (QStringList{months_on(4), "A:0&丨", "670"}));
    // The consumption line was 570 in the local table but reaches the server with 670, the balance
    // after the replay.
    EXPECT_EQ(server.rows("会员消费明细表", {"消费金额", "卡片余额"}), (QList<QStringList>{{"450", "670"}}));
    // Only the replayed payment is counted, since the other desk's bare renew_card request books
    // no takings.
    EXPECT_EQ(server.rows("账目数据", {"日期", "支付宝笔数", "支付宝金额"}), (QList<QStringList>{{today(), "1", "450"}}));
    EXPECT_EQ(server.rows("续费记录表", kRenewalFields), (QList<QStringList>{{today(), "450", "1002", "老板", "acct1", "总店"}}));
}

// The proposal is rounded to the cent where it is computed and booked as shown; an amount beyond the
// cent, in exponent or full-width form, and a term of no whole months are refused on both roads with
// nothing written, queued or printed.
TEST_F(CardRenewal, AmountsToTheCentAndTermsOfWholeMonthsOnBothRoads) {
    // Made for rounding: 99.99 at discount 8.57 is 85.69143, which has to become 85.69.
    add_type({"储值卡D", "99.99", "10", "10", "1", "A:0&丨", "储值卡"});
    // A term of 1.5 months cannot be added to a date as whole months.
    add_type({"半年卡", "100", "10", "10", "1.5", "A:9999&丨", "年限卡"});
    add_member({"1004", "储值卡D", "储值卡", months_on(2), "A:0&丨", "0"});
    add_member({"1005", "半年卡", "年限卡", months_on(2), "A:9999&丨", "0"});
    recorder.messages.clear();
    const auto renewed = renew("1004", "现金", "8.57");
    ASSERT_EQ(recorder.messages, QStringList{kCardRenewedMessage});
    EXPECT_EQ(renewed->discounted_price_field()->text(), QStringLiteral("85.69"));
    EXPECT_EQ(server_card("1004")[2], QStringLiteral("85.69"));
    // The amount shown in the window, the balance and both bookings must agree to the cent.
    EXPECT_EQ(server.rows("续费记录表", {"续费金额"}), (QList<QStringList>{{"85.69"}}));
    EXPECT_EQ(server.rows("账目数据", {"现金金额"}), (QList<QStringList>{{"85.69"}}));

    const auto offer = card_renewals::load(session(), "1004");
    ASSERT_TRUE(offer);
    for (const bool offline : {false, true}) {
        session().offline = offline;
        // The unrounded product, an exponent, full-width digits, and a space before or after the
        // number.
        for (const char* amount : {"85.69143", "1e2", "８５", " 85", "85 "}) {
            RenewalWindow window(session(), *offer);
            window.discounted_price_field()->setText(QString::fromUtf8(amount));
            window.payment_button("现金")->click();
            recorder.messages.clear();
            window.confirm();
            EXPECT_EQ(recorder.messages, QStringList{"价格错误！"}) << amount;
            // The same amount now goes past the window straight to the store functions. plan()
            // lets it through and record() refuses it with its own message, so the check does not
            // depend on the window.
            const RenewalInput input{"1004", "储值卡", offer->card_type, QString::fromUtf8(amount), "现金", "老板"};
            const auto planned = card_renewals::plan(session(), input);
            ASSERT_TRUE(planned) << amount;
            const auto refused = card_renewals::record(session(), input, *planned);
            ASSERT_FALSE(refused) << amount;
            EXPECT_EQ(refused.error().message, QStringLiteral("金额输入错误！")) << amount;
        }
        const auto half = card_renewals::load(session(), "1005");
        ASSERT_TRUE(half);
        const RenewalInput input{"1005", "年限卡", half->card_type, "100", "现金", "老板"};
        // The term is refused already in the plan, although the card itself loads without
        // complaint.
        const auto planned = card_renewals::plan(session(), input);
        ASSERT_FALSE(planned);
        EXPECT_EQ(planned.error().message, kTermWrongMessage);
    }
    session().offline = false;
    // The server refuses the term by the same rule when a desk asks it to renew.
    const auto by_server =
        send_without_reply(session(), command::renew_card, {{"卡种名称", "半年卡"}, {"金额", "100"}, {"卡号", "1005"}});
    ASSERT_FALSE(by_server);
    EXPECT_EQ(by_server.error().message, kTermWrongMessage);
    EXPECT_EQ(server_card("1004")[2], QStringLiteral("85.69"));
    EXPECT_EQ(server_card("1005"), (QStringList{months_on(2), "A:9999&丨", "0"}));
    EXPECT_EQ(local_card("1005"), (QStringList{months_on(2), "A:9999&丨", "0"}));
    // One record remains, from the accepted renewal at the start, so none of the refusals on
    // either road added another.
    EXPECT_EQ(server.rows("续费记录表", {"续费金额"}).size(), 1);
    // Half of the attempts were made offline, and they must not leave an entry for a later replay.
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(CardRenewal, TheServerChecksTheRenewal) {
    // Sends the bare command without a window or a plan, so only the server's own checks can
    // refuse it.
    const auto renew_request = [this](const QString& type, const QString& amount, const QString& number) {
        return send_without_reply(session(), command::renew_card, {{"卡种名称", type}, {"金额", amount}, {"卡号", number}});
    };
    for (const QString& amount : {QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("abc")})
        EXPECT_FALSE(renew_request("储值卡B", amount, "1002")) << amount.toStdString();
    const auto gone = renew_request("储值卡B", "10", "9999");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, kCardGoneMessage);
    // The type name has to be given and has to exist; an existing card number does not make up for
    // either.
    EXPECT_FALSE(renew_request("", "10", "1002"));
    EXPECT_FALSE(renew_request("别的卡种", "10", "1002"));
    // After all these refusals the card still has its seeded expiry, items and balance.
    EXPECT_EQ(server_card("1002"), (QStringList{months_on(2), "A:0&丨", "120"}));
    // The consumption line's table key must be the store's own.
    const NamedFields line{{"明细表", "acct2分店会员消费明细表"}, {"卡号", "1002"}, {"时间", today()}, {"消费金额", "1"},
                           {"剩余项目", ""}, {"卡片余额", ""}, {"操作员", "老板"}};
    EXPECT_FALSE(send_without_reply(session(), command::renewal_consumption, line));
    EXPECT_TRUE(server.rows("会员消费明细表", kConsumptionFields).isEmpty());
}
