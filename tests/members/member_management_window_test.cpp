// The member management window end to end against the real qelmar-server: the card list by pages and
// periods, the searches on both roads within the store, the maintenance list with its searches and
// sorts, and the sort of report lists itself.
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "core/member_search.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/member_follow_up_store.h"
#include "members/member_management_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The same table name serves the server and the desk's local table, so a helper can write one row
// to both.
const QString kMembers = QStringLiteral("会员资料表");
// This order is the contract for the row literals below: they give the first seven values and
// add() appends the account and the store for the last two.
const QStringList kFields{"卡号", "客户姓名", "客户手机号", "卡类型", "到期日期", "状态", "卡片余额", "授权账号", "授权门店"};

QString day(int days_from_today) { return date_text(QDate::currentDate().addDays(days_from_today)); }

// The card number stands in column 0. The numbers come back in display order, so a comparison with
// a list checks the sorting as well as the content.
QStringList cards_of(const QTreeWidget* list) {
    QStringList cards;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        cards << list->topLevelItem(i)->text(0);
    return cards;
}

// Both tables start with the same rows, so one set of expected lists can serve the online and the
// offline queries.
class MemberManagement : public StoreTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns from that function alone; without this
        // wrapper the seeding would go on against a server that did not come up.
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        // The five members are set so that the two sorts differ: among the valid cards the expiry
        // order is M2, M1, M5, while the balances 1, 5 and 80 give M5, M2, M1.
        add({"M1", "张三", "13800000001", "储值卡", day(30), "正常", "80"});
        add({"M2", "李四", "13800000002", "次卡", day(0), "正常", "5"});
        add({"M3", "王五", "13800000003", "年限卡", day(-1), "冻结", "300"});
        add({"M4", "张三", "13800000004", "次卡", "", "正常", "12.5"});
        add({"M5", "张三丰", "13800000005", "储值卡", day(400), "正常", "1"});
        // Another store's members, never shown.
        add({"M1", "别人", "13900000009", "储值卡", day(30), "正常", "0"}, "别店");
        // X9 shares its name with M1 and its mobile with M3, so a search that leaks across stores
        // returns an extra row.
        add({"X9", "张三", "13800000003", "储值卡", day(30), "正常", "0"}, "别店");
    }
    // Takes the values by copy because it extends them. It has to return void, since the ASSERT
    // macros leave a function with a plain return.
    void add(QStringList values, const QString& store = QStringLiteral("总店")) {
        values << "acct1" << store;
        ASSERT_TRUE(server.insert_row(kMembers, kFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kFields, values));
    }
    // Works the real controls and reads the list straight after click(), so the query must be
    // finished when click() returns. The two checks inside run with every call: the button is
    // usable again and the count label agrees with the rows shown.
    QStringList query(const QString& text, bool expired = false) {
        window.search_box()->setText(text);
        (expired ? window.expired_button() : window.valid_button())->setChecked(true);
        window.query_button()->click();
        EXPECT_TRUE(window.query_button()->isEnabled());
        EXPECT_EQ(window.row_count_label()->text(), QString::number(window.card_list()->topLevelItemCount()));
        return cards_of(window.card_list());
    }
    // The counterpart of query() for the maintenance tab. The sort button is set before the click,
    // and the cards come back in sorted order.
    QStringList maintain(const QString& text, bool by_balance = false) {
        window.maintenance_search_box()->setText(text);
        (by_balance ? window.balance_sort_button() : window.expiry_sort_button())->setChecked(true);
        window.maintenance_query_button()->click();
        EXPECT_TRUE(window.maintenance_query_button()->isEnabled());
        return cards_of(window.maintenance_list());
    }

    // Declared before the window, so it is built first and destroyed last and is there for the
    // window's whole life.
    MessageRecorder recorder;
    // Built with the fixture, before SetUp stores the members, so a test has to run a query before
    // it reads a list.
    MemberManagementWindow window{session()};
};
} // namespace

TEST_F(MemberManagement, ListsCardsByPeriodOnBothRoads) {
    for (const bool offline : {false, true}) {
        // The window already exists and is not rebuilt here; it is expected to follow the flag at
        // its next query.
        session().offline = offline;
        SCOPED_TRACE(offline ? "offline" : "online");
        // Expiring today is in both lists; an empty expiry only among the expired ones.
        EXPECT_EQ(query(""), (QStringList{"M1", "M2", "M5"}));
        // Expiries of today, yesterday and none give M2, M3 and M4. M3 is frozen and still listed,
        // so the status is no filter here.
        EXPECT_EQ(query("", true), (QStringList{"M2", "M3", "M4"}));
        // The placeholder left in the box counts as no search text, so the period list comes back
        // instead of an empty result.
        EXPECT_EQ(query(kMemberSearchPlaceholder), (QStringList{"M1", "M2", "M5"}));
        EXPECT_EQ(window.card_list()->topLevelItem(0)->text(1), QStringLiteral("张三"));
        EXPECT_EQ(window.card_list()->topLevelItem(1)->text(4), day(0));
        EXPECT_EQ(window.row_count_label()->text(), QStringLiteral("3"));
        // Searches within the store, no period test: the card number by its start, the name and the
        // mobile by any part; the text is no pattern.
        EXPECT_EQ(query("M1"), QStringList{"M1"});
        // query() has the valid button checked here, yet M3, expired yesterday, and M4, without an
        // expiry, are found too.
        EXPECT_EQ(query("M"), (QStringList{"M1", "M2", "M3", "M4", "M5"}));
        // M5 is found because 张三丰 contains the text; X9 bears the very same name but belongs to
        // the other store.
        EXPECT_EQ(query("张三"), (QStringList{"M1", "M4", "M5"}));
        EXPECT_EQ(query("三丰"), QStringList{"M5"});
        EXPECT_EQ(query("13800000003"), QStringList{"M3"});
        EXPECT_EQ(query("0004"), QStringList{"M4"});
        // As an SQL LIKE wildcard this text would match every member, so an empty result shows
        // that it is taken literally.
        EXPECT_EQ(query("%"), QStringList{});
        EXPECT_EQ(query("X9"), QStringList{});
        EXPECT_EQ(window.row_count_label()->text(), QStringLiteral("0"));
    }
    // Covers both passes of the loop: a search that finds nothing leaves the list empty without a
    // message.
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

TEST_F(MemberManagement, ListsOfPagesAreReadWhole) {
    for (const int count : {500, 1001}) {
        ASSERT_TRUE(server.clear_table(kMembers));
        QList<QStringList> rows;
        // Padding to four digits makes text order equal to number order: 7 gives P0007, and the
        // last of 1001 rows is P1000. All cards expire tomorrow, so the valid list has to hold the
        // full count.
        for (int i = 0; i < count; ++i)
            rows << QStringList{QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), "会员", "", "次卡", day(1), "正常", "1",
                                "acct1", "总店"};
        ASSERT_TRUE(server.insert_rows(kMembers, kFields, rows));
        const QStringList cards = query("");
        // A fatal check, because first() and last() below may not be called on an empty list.
        ASSERT_EQ(cards.size(), count);
        EXPECT_EQ(cards.first(), QStringLiteral("P0000"));
        EXPECT_EQ(cards.last(), QStringLiteral("P%1").arg(count - 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(window.row_count_label()->text(), QString::number(count));
        EXPECT_EQ(maintain("").size(), count);
    }
    // The server refuses a bad offset.
    EXPECT_FALSE(request_record_set(session(), command::member_page, {{"偏移", "-1"}}));
    // One bad offset fails by its range, the other by not being a number. Both go straight through
    // the server link, and both must come back as an error rather than as a page.
    EXPECT_FALSE(request_record_set(session(), command::member_page, {{"偏移", "abc"}}));
}

TEST_F(MemberManagement, ASearchFindsThePageOfTheFirstMembersFoundInRowOrder) {
    // Every third member holds the text in its name; the last 200 cards begin with it.
    ASSERT_TRUE(server.clear_table(kMembers));
    QList<QStringList> rows;
    QStringList found;
    // 400 names hold the text, and of the 200 cards from C1000 on another 134 match by number
    // alone, so 534 rows match. The name matches start at C0000; a search that took the matching
    // card numbers first would return the wrong rows.
    for (int i = 0; i < 1200; ++i) {
        const QString card = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString name = i % 3 == 0 ? QStringLiteral("客C1") : QStringLiteral("客");
        rows << QStringList{card, name, "", "次卡", day(1), "正常", "1", "acct1", "总店"};
        // The expected list comes from the shared matching rule applied in row order and stops at
        // the search limit.
        if (found.size() < kMemberSearchRows && member_found(card, name, "", "C1"))
            found << card;
    }
    ASSERT_TRUE(server.insert_rows(kMembers, kFields, rows));
    // Proves that there are enough matches to fill the limit; with fewer, the test would say
    // nothing about where the search cuts off.
    ASSERT_EQ(found.size(), kMemberSearchRows);
    EXPECT_EQ(query("C1"), found);
    QStringList maintained = maintain("C1");
    // All these cards expire on the same day, so the sort by expiry does not settle their order.
    // Sorting by number brings back the row order of the expected list.
    maintained.sort();
    EXPECT_EQ(maintained, found);
}

TEST_F(MemberManagement, MaintenanceListSearchesThenSorts) {
    // Every valid card, by expiry or by balance.
    EXPECT_EQ(maintain(""), (QStringList{"M2", "M1", "M5"}));
    EXPECT_EQ(maintain("", true), (QStringList{"M5", "M2", "M1"}));
    // Column 6 shows the balance: M5 leads with 1.
    EXPECT_EQ(window.maintenance_list()->topLevelItem(0)->text(6), QStringLiteral("1"));
    EXPECT_EQ(window.maintenance_staff_field()->text(), QStringLiteral("老板"));
    EXPECT_TRUE(window.maintenance_time_field()->text().startsWith(day(0)));
    EXPECT_TRUE(window.follow_up_box()->toPlainText().isEmpty());
    // maintenance_search finds exactly, without a date test; only when it finds nothing,
    // maintenance_prefix_search by the number's start or any part of the name or mobile.
    EXPECT_EQ(maintain("张三", true), (QStringList{"M4", "M1"}));
    // No member is called exactly 张, so the second search answers. The exact search for 张三 before
    // it had two hits, which is why M5 was missing there.
    EXPECT_EQ(maintain("张"), (QStringList{"M4", "M1", "M5"}));
    EXPECT_EQ(maintain("丰"), QStringList{"M5"});
    EXPECT_EQ(maintain("0002"), QStringList{"M2"});
    // An expiry that is no date sorts first.
    EXPECT_EQ(maintain("M"), (QStringList{"M4", "M3", "M2", "M1", "M5"}));
    EXPECT_EQ(maintain("%"), QStringList{});
    EXPECT_EQ(maintain("X"), QStringList{});
    EXPECT_EQ(maintain(kMemberSearchPlaceholder), (QStringList{"M2", "M1", "M5"}));
    // The card list's menu opens the maintenance tab for its card.
    query("");
    // The menu action works on the current card, so the row is selected first; index 2 of M1, M2,
    // M5 is M5.
    window.card_list()->setCurrentItem(window.card_list()->topLevelItem(2));
    // The action is taken by its place in the menu, so putting another one before it breaks this
    // step.
    window.card_menu()->actions().first()->trigger();
    EXPECT_EQ(window.tabs()->currentIndex(), 1);
    EXPECT_EQ(cards_of(window.maintenance_list()), QStringList{"M5"});
    // Offline there is no maintenance list.
    session().offline = true;
    recorder.messages.clear();
    window.maintenance_query_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}

TEST(ReportListSort, CasesOfTheSort) {
    // Widgets need an application object before the first is built, and this plain TEST has no
    // fixture to provide one.
    test_application();
    struct Case {
        QStringList keys;
        int column, type;
        bool ascending;
        QString result;
        // A tag is the row's index before the sort, so 1, 0, 2 means that the second row moved to
        // the front.
        QStringList order; // the rows' tags afterwards
    };
    // The lists have columns 0 and 1, so -1 and 2 are refused and, like the unknown type 4, leave
    // the order alone. Equal decimals come out with the later row first in both directions: for 5,
    // 1, 5 row 2 stands before row 0. The text that is no date sorts ahead of the dates, whereas a
    // plain text sort would put it last.
    const QList<Case> cases{
        {{"b", "a", "c"}, -1, sort_type::text, true, kWrongColumn, {"0", "1", "2"}},
        {{"b", "a", "c"}, 2, sort_type::text, true, kWrongColumn, {"0", "1", "2"}},
        {{"b", "a", "c"}, 0, 4, true, kWrongSortType, {"0", "1", "2"}},
        {{"b", "a", "c"}, 0, sort_type::text, true, kSortDone, {"1", "0", "2"}},
        {{"5", "1", "5"}, 0, sort_type::decimal, true, kSortDone, {"1", "2", "0"}},
        {{"5", "1", "5"}, 0, sort_type::decimal, false, kSortDone, {"2", "0", "1"}},
        {{"1.00000002", "1.00000001"}, 0, sort_type::decimal, true, kSortDone, {"1", "0"}},
        {{"2026年1月2日", "不是日期", "2025年12月31日"}, 0, sort_type::date_time, true, kSortDone, {"1", "2", "0"}},
    };
    for (const Case& c : cases) {
        QTreeWidget list;
        list.setColumnCount(2);
        // The tag sits in column 1 and travels with its row. The list owns the added items and
        // deletes them when it goes out of scope.
        for (int i = 0; i < c.keys.size(); ++i)
            list.addTopLevelItem(new QTreeWidgetItem({c.keys[i], QString::number(i)}));
        EXPECT_EQ(report_list_sort(list, c.column, c.ascending, false, c.type), c.result) << c.keys.join(u',').toStdString();
        QStringList order;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            order << list.topLevelItem(i)->text(1);
        EXPECT_EQ(order, c.order) << c.keys.join(u',').toStdString();
    }
}

TEST_F(MemberManagement, FollowUpNotesAreKeptBesideTheFreezeReason) {
    ASSERT_TRUE(server.clear_table(kMembers));
    // F1 goes into both tables, while F2 is then inserted on the server alone; the two saves below
    // thus cover a card with and without a local row.
    add({"F1", "赵六", "13800000006", "储值卡", day(3), "冻结", "0"});
    ASSERT_TRUE(server.insert_row(kMembers, {"卡号", "冻结理由", "维护详情", "授权账号", "授权门店"},
                                  {"F2", "遗失", "旧记录\n", "acct1", "总店"}));
    window.follow_up_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"没有选中维护会员信息！"});
    // follow_up fills the box: the stored notes, then the new entry's head.
    window.choose_maintained_card("F2");
    EXPECT_EQ(window.selected_card_label()->text(), QStringLiteral("F2"));
    const QString text = window.follow_up_box()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("旧记录\n") + day(0))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("老板:\n"))) << text.toStdString();
    // Saving stores the whole text of the box, so the old notes survive because they were loaded
    // into it and the new words are added behind them.
    window.follow_up_box()->setPlainText(text + QStringLiteral("回访满意"));
    recorder.messages.clear();
    window.follow_up_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{kFollowUpSavedMessage});
    const QList<QStringList> rows = server.rows(kMembers, {"卡号", "冻结理由", "维护详情"});
    // The notes are replaced by the box's text while the freeze reason 遗失 stays as it was.
    EXPECT_EQ(rows.last(), (QStringList{"F2", "遗失", text + QStringLiteral("回访满意")}));
    EXPECT_EQ(rows.first(), (QStringList{"F1", "", ""}));
    // The server's log writes a colon after 会员跟进 where the local log writes a hyphen; the next
    // check holds the other form.
    EXPECT_EQ(server.rows("操作日志表", {"行为", "金额", "类型"}), (QList<QStringList>{{"会员跟进:会员卡号:F2", "0", "会员跟进"}}));
    EXPECT_EQ(local_rows("操作日志表", {"行为", "金额", "类型"}), (QList<QStringList>{{"会员跟进-会员卡号:F2", "0", "会员跟进"}}));
    // The local mirror of a card the desk holds.
    window.choose_maintained_card("F1");
    // Replacing the text drops the entry head that was filled in, so the stored notes are these
    // words alone.
    window.follow_up_box()->setPlainText(QStringLiteral("第一次"));
    window.follow_up_button()->click();
    // Tested with contains() because SetUp has put its own members into the local table as well.
    EXPECT_TRUE(local_rows(kMembers, {"卡号", "冻结理由", "维护详情"}).contains(QStringList{"F1", "", "第一次"}));
    // A card gone meanwhile, and offline: nothing saved.
    recorder.messages.clear();
    // Choosing a card that does not exist gives no message; the save is where it is noticed.
    window.choose_maintained_card("F9");
    window.follow_up_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"未找到该卡片，可能已经修改或者不存在了！"});
    session().offline = true;
    recorder.messages.clear();
    window.follow_up_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
    // The two entries are the saves for F2 and F1; the refused saves for F9 and offline logged
    // nothing.
    EXPECT_EQ(server.rows("操作日志表", {"行为"}).size(), 2);
}
