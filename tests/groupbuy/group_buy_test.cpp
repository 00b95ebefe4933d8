// Group-buy codes against the real qelmar-server: the entry window's checks, a code recorded only with
// the sale it pays, online, offline and at the replay, and the details window's lists and figures.
#include "groupbuy/group_buy_details_window.h"
#include "sales/group_buy_entry_window.h"
#include "sales/group_buy_store.h"

#include "checkout/project_cashier_window.h"
#include "goods/supermarket_checkout_window.h"
#include "core/date_text.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The order of the values in each full row below: time, code, amount, platform, account, store. A
// row literal has to follow it by position.
const QStringList kFields{"时间", "团购码", "金额", "类型", "授权账号", "授权门店"};
// For reading rows back without the time, account and store, so an expected row needs no clock
// value.
const QStringList kCodeFields{"团购码", "金额", "类型"};

// The date is taken at the call, so seeded rows fall on the day the test runs. The clock part is
// appended as given, such as 9时00分00秒.
QString today_at(const QString& clock) { return date_text(QDate::currentDate()) + clock; }

class GroupBuyTest : public StoreTest {
protected:
    // Fills the three fields but does not save, so that a test can choose the way in: save(), the
    // button or the Return key. If the merchant list is not editable, setCurrentText changes
    // nothing for a text it does not hold.
    void enter(GroupBuyEntryWindow& window, const QString& merchant, const QString& code, const QString& amount) {
        window.merchant_list()->setCurrentText(merchant);
        window.code_field()->setText(code);
        window.amount_field()->setText(amount);
    }
    // Rows of both places: the server's and the local table's, each the same.
    void seed_both(const QList<QStringList>& rows) {
        // A failed ASSERT here leaves only this helper. The test is marked failed but its body
        // runs on, with the remaining rows unseeded.
        for (const QStringList& row : rows) {
            ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, row));
            ASSERT_TRUE(seed_local_row(table_names::group_buy, kFields, row));
        }
    }

    // Shared by all windows of one test, and its messages add up. A test that compares the exact
    // list must clear it before each new attempt.
    MessageRecorder recorder;
};

// What a details window displays, as plain text, so that one comparison covers the listed codes
// and the totals together.
struct Shown {
    QStringList codes;
    QStringList figures; // count and amount per platform
    bool operator==(const Shown&) const = default;
};

// Takes the codes from column 1 and pairs each count label with the amount label of the same
// index. Counts 2, 1, 1 with amounts 10, 20.5, 30 become 2, 10, 1, 20.5, 1, 30. There must be an
// amount label for each count label.
Shown shown(const GroupBuyDetailsWindow& window) {
    Shown result;
    for (int i = 0; i < window.code_list()->topLevelItemCount(); ++i)
        result.codes << window.code_list()->topLevelItem(i)->text(1);
    for (int i = 0; i < window.count_labels().size(); ++i)
        result.figures << window.count_labels()[i]->text() << window.amount_labels()[i]->text();
    return result;
}
} // namespace

namespace {
// A cashier sale of 50 paid by group-buy with the code.
CashierSale group_buy_sale(const std::optional<GroupBuyCode>& code) {
    // The braces fill CashierSale by position, with the code last. A member added or moved in that
    // struct has to be matched here.
    return {{{"洗剪吹", "1", "50"}}, std::nullopt, std::nullopt, {}, "50", "团购", code};
}
} // namespace

// Goes through three stages: input refused for its form, input accepted, and a code refused
// because the store already has it. None of them may write to the server, the local table or the
// offline queue.
TEST_F(GroupBuyTest, EntryRefusesWhatIsMissingWrongOrUsedAndWritesNothing) {
    struct Case {
        const char* what;
        QString merchant, code, amount, message;
    };
    // Each row spoils one field and leaves the others good, so its message can come from one check
    // only. The code of two blanks must give the same message as an empty one, which means it is
    // trimmed before the test for emptiness.
    const QList<Case> cases{
        {"no merchant", "", "A1", "10", "请输入团购商家！"},
        {"no code", "美团", "", "10", "请输入团购码！"},
        {"no amount", "美团", "A1", "", "请输入团购金额！"},
        {"amount no number", "美团", "A1", "abc", "金额输入错误！"},
        {"negative amount", "美团", "A1", "-1", "金额输入错误！"},
        {"blanks only", "美团", "  ", "10", "请输入团购码！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        // A new window for each case, so that no text of the case before is left in a field.
        GroupBuyEntryWindow window(session());
        enter(window, c.merchant, c.code, c.amount);
        window.save();
        // The whole list is compared, so a second message after the first would fail too.
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        // After a refusal the merchant can still be changed, so the same window can be corrected
        // and saved again.
        EXPECT_TRUE(window.merchant_list()->isEnabled());
        EXPECT_TRUE(server.rows(table_names::group_buy, kCodeFields).isEmpty());
    }
    recorder.messages.clear();
    {
        GroupBuyEntryWindow window(session());
        // The blanks around A1 must be gone in the entered code below.
        enter(window, "美团", " A1 ", "10");
        window.show();
        // The key goes to the window itself, which has to be shown first. This covers the keyboard
        // way of saving, where the loop above called save() directly.
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        // Accepting only hands the code back through entered(). Writing it is left to the sale,
        // which is why the table is still empty afterwards.
        EXPECT_EQ(window.entered(), (GroupBuyCode{{}, "A1", "10", "美团"}));
    }
    EXPECT_TRUE(server.rows(table_names::group_buy, kCodeFields).isEmpty());

    // A code the store has is refused at entry; the offline refusal comes from the local table.
    seed_both({{today_at("9时00分00秒"), "A1", "10", "美团", "acct1", "总店"}});
    // The seeded row, which must be the only one in both places after the two refused attempts.
    const QList<QStringList> one{{"A1", "10", "美团"}};
    for (const bool offline : {false, true}) {
        session().offline = offline;
        recorder.messages.clear();
        GroupBuyEntryWindow window(session());
        // Platform and amount differ from the seeded row and only the code is equal, so the
        // refusal goes by the code alone.
        enter(window, "大众点评", "A1", "20");
        window.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{"团购码已使用，请重新输入"});
        // A refused window must not hand on a code, or the caller could sell with it.
        EXPECT_FALSE(window.entered().has_value());
    }
    EXPECT_EQ(server.rows(table_names::group_buy, kCodeFields), one);
    EXPECT_EQ(local_rows(table_names::group_buy, kCodeFields), one);
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

// The rows go straight to the server, past the entry window's check, so the table itself must
// refuse the repeat. The last row has the same code, time and amount but another account and
// store, and is taken.
TEST_F(GroupBuyTest, TheStoreHoldsOneRowOfACodeWhateverSavesIt) {
    // What two desks saving at once come to: the second insert fails on the index.
    ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时00分00秒"), "B7", "5", "美团", "acct1", "总店"}));
    EXPECT_FALSE(server.insert_row(table_names::group_buy, kFields, {today_at("9时00分00秒"), "B7", "5", "美团", "acct1", "总店"}));
    // Another store may hold the same code.
    EXPECT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时00分00秒"), "B7", "5", "美团", "acct2", "分店"}));
}

TEST_F(GroupBuyTest, AnOfflineCodeUsedElsewhereStopsTheReplayNamed) {
    // Put on the server only. The local table does not know C3, so the offline sale below has
    // nothing to refuse it by.
    ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时00分00秒"), "C3", "5", "美团", "acct1", "总店"}));
    session().offline = true;
    EXPECT_TRUE(cashier::settle_sale(session(), group_buy_sale(GroupBuyCode{{}, "C3", "5", "美团"})));
    EXPECT_TRUE(cashier::settle_sale(session(), group_buy_sale(GroupBuyCode{{}, "D4", "8", "百度糯米"})));
    // Both sales must be waiting, C3 first, since the rest of the test depends on that order.
    ASSERT_EQ(read_offline_queue().size(), 2);
    session().offline = false;
    const SyncReport report = synchronise_offline_queue(session());
    EXPECT_EQ(report.result, SyncResult::Stopped);
    // Only part of the text is compared, as the report may say more than the reason.
    EXPECT_TRUE(report.message.contains("团购码已使用，请重新输入")) << report.message.toStdString();
    EXPECT_TRUE(report.refused.has_value());
    // D4 was free, yet it is not recorded: the replay stops at the refused C3 and does not go on
    // to the sale behind it.
    EXPECT_EQ(server.rows(table_names::group_buy, {"团购码"}), QList<QStringList>{{"C3"}});
}

TEST_F(GroupBuyTest, DetailsListTheDayAndSumPerPlatformOnlineAndOffline) {
    // One hour before today begins, so this row must stay out of the single day and come in with
    // the range.
    const QString yesterday = date_text(QDate::currentDate().addDays(-1)) + "23时00分00秒";
    // M2 has an amount that is no number, so it is listed and counted but adds nothing. X1 has no
    // platform, so it is listed but enters no total. O1 belongs to another store and must not
    // appear at all.
    seed_both({{today_at("9时00分00秒"), "M1", "10", "美团", "acct1", "总店"},
               {today_at("9时10分00秒"), "M2", "abc", "美团", "acct1", "总店"},
               {today_at("10时00分00秒"), "D1", "20.5", "大众点评", "acct1", "总店"},
               {today_at("11时00分00秒"), "B1", "30", "百度糯米", "acct1", "总店"},
               {today_at("12时00分00秒"), "X1", "5", "", "acct1", "总店"},
               {yesterday, "Y1", "7", "美团", "acct1", "总店"},
               {today_at("9时00分00秒"), "O1", "99", "美团", "acct2", "分店"}});
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        // Set before the window is made. Both places hold the same rows, so both passes must show
        // the same.
        session().offline = offline;
        GroupBuyDetailsWindow window(session());
        window.show_day();
        // The first platform has M1 and M2: count 2, and 10 plus nothing for abc gives 10.
        EXPECT_EQ(shown(window), (Shown{{"M1", "M2", "D1", "B1", "X1"}, {"2", "10", "1", "20.5", "1", "30"}}));
        window.day_picker()->setDate(QDate::currentDate().addDays(-1));
        // The range runs from the picked day up to today, so Y1 joins: count 3 and 10 + 7 = 17 for
        // the first platform.
        window.show_range();
        EXPECT_EQ(shown(window), (Shown{{"M1", "M2", "D1", "B1", "X1", "Y1"}, {"3", "17", "1", "20.5", "1", "30"}}));
        window.platform_list()->setCurrentText("美团");
        window.show_platform();
        // Platforms outside the query show 0 rather than the figures of the query before.
        EXPECT_EQ(shown(window), (Shown{{"M1", "M2", "Y1"}, {"3", "17", "0", "0", "0", "0"}}));
        // The platform chosen above is still set, yet D1 belongs to another one. The search by
        // code must ignore that choice, and the blanks around the code.
        window.code_field()->setText(" D1 ");
        window.show_code();
        EXPECT_EQ(shown(window), (Shown{{"D1"}, {"0", "0", "1", "20.5", "0", "0"}}));
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    }
}

// The refresh must repeat the platform query last shown, not fall back to the day's list: R2 comes
// in while R3, of another platform, stays out.
TEST_F(GroupBuyTest, RefreshAsksAgainForTheShownQueryWithItsButtonsOff) {
    ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时00分00秒"), "R1", "5", "美团", "acct1", "总店"}));
    GroupBuyDetailsWindow window(session());
    window.platform_list()->setCurrentText("美团");
    window.show_platform();
    EXPECT_EQ(shown(window).codes, QStringList{"R1"});
    // Another desk records two codes meanwhile; only the shown platform's comes in.
    ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时30分00秒"), "R2", "6", "美团", "acct1", "总店"}));
    ASSERT_TRUE(server.insert_row(table_names::group_buy, kFields, {today_at("9时40分00秒"), "R3", "7", "大众点评", "acct1", "总店"}));
    // A second recorder, given the refresh button to look at, so the button's state can be checked
    // while the refresh runs.
    MessageRecorder watching([&window] { return window.refresh_button(); });
    watching.click_and_check(window.refresh_button());
    EXPECT_EQ(shown(window).codes, (QStringList{"R1", "R2"}));
    EXPECT_TRUE(watching.messages.isEmpty()) << watching.messages.join(u'|').toStdString();
}

TEST_F(GroupBuyTest, TheCashiersAndTheSupermarketsGroupBuyButtonsOpenTheEntry) {
    ASSERT_TRUE(server.insert_row(table_names::item_settings, {"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"},
                                  {"洗剪吹", "50", "10", "acct1", "总店"}));
    int opened = 0;
    // Run for the modal entry window while the click that opened it is still waiting. save() has
    // to succeed here, since accepting closes the entry and lets the click return.
    const auto enter_code = [this, &opened](GroupBuyEntryWindow* entry) {
        ++opened;
        enter(*entry, "百度糯米", "N9", "50");
        entry->save();
    };
    {
        ProjectCashierWindow cashier(session());
        // Must be in place before the click, because click() does not return until the modal entry
        // has closed.
        const auto watcher = when_modal<GroupBuyEntryWindow>(enter_code);
        cashier.group_buy_button()->click();
        EXPECT_EQ(cashier.method_field()->text(), "团购");
    }
    {
        SupermarketCheckoutWindow supermarket(session());
        // The same code N9 is entered a second time and accepted, which works only because the
        // first window recorded nothing.
        const auto watcher = when_modal<GroupBuyEntryWindow>(enter_code);
        supermarket.payment_button("团购")->click();
    }
    EXPECT_EQ(opened, 2);
    // Both windows closed without a sale: the code is still free.
    EXPECT_TRUE(server.rows(table_names::group_buy, kCodeFields).isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(GroupBuyTest, ACodeIsRecordedExactlyWhenItsSaleIs) {
    // Count and amount of group-buy sales in the server's accounts. No row at all means that
    // nothing has been booked.
    const auto day = [this] { return server.rows(table_names::accounts, {"团购笔数", "团购金额"}); };
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        session().offline = offline;
        // A code for each mode, as the row seeded in the online pass would otherwise refuse the
        // entry check of the offline pass.
        const QString code = offline ? "OFF-1" : "ON-1";
        // Entered, then taken by another desk before the sale: the whole sale is refused, nothing booked.
        const auto entered = group_buys::checked_free_code(session(), "美团", code, "50");
        ASSERT_TRUE(entered) << entered.error().message.toStdString();
        // The code was free at the check above and is taken now, so only a second check within the
        // sale itself can catch it.
        seed_both({{today_at("8时00分00秒"), code, "50", "大众点评", "acct1", "总店"}});
        const auto refused = cashier::settle_sale(session(), group_buy_sale(*entered));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, "团购码已使用，请重新输入");
        // A refused offline sale must leave no queue entry, or the replay would send it later.
        EXPECT_TRUE(read_offline_queue().isEmpty());
    }
    EXPECT_TRUE(day().isEmpty());
    session().offline = false;
    // Codes as the platforms issue them, whatever words their letters spell, each recorded with its sale.
    for (const QString& code : QStringList{"AS-1_OR", "ab--12", "X_Y_Z", "END"}) {
        SCOPED_TRACE(code.toStdString());
        const auto entered = group_buys::checked_free_code(session(), "美团", code, "50");
        ASSERT_TRUE(entered) << entered.error().message.toStdString();
        // The entry check has passed, yet the code is not on the server. It must appear only after
        // settle_sale.
        EXPECT_TRUE(server.rows(table_names::group_buy, {"团购码"}).count({code}) == 0);
        const auto sold = cashier::settle_sale(session(), group_buy_sale(*entered));
        ASSERT_TRUE(sold) << sold.error().message.toStdString();
        EXPECT_EQ(server.rows(table_names::group_buy, {"团购码"}).count({code}), 1);
        // An online sale also writes the code to the local table, which the offline check relies
        // on.
        EXPECT_EQ(local_rows(table_names::group_buy, {"团购码"}).count({code}), 1);
    }
    // Four codes, each with a sale of 50: count 4, amount 200. The two refused sales before them
    // add nothing.
    EXPECT_EQ(day(), (QList<QStringList>{{"4", "200"}}));
}
