// The takings and accounts window against the real qelmar-server: the day summary online and offline,
// the month takings, the ticket search, the merchant month and the merchant names. Other stores' lines
// stand beside the test store's everywhere and must never show.
#include "app/day_chart.h"
#include "app/offline_guard.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "reports/accounts_window.h"
#include "sales/manager_password_window.h"
#include "staff/settlement_payment_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <gtest/gtest.h>

namespace {
const QString kDayLines = QStringLiteral("账目数据");
const QString kMerchants = QStringLiteral("商家信息表");
// Tests reach into these 23 columns by position: 0 is the date, 2 the cash amount, 13 the account
// and 14 the store. A column added in the middle shifts those numbers and the values of
// fixture_line.
const QStringList kDayFields{"日期",     "现金笔数",     "现金金额",   "pos笔数",        "pos金额",      "团购笔数",
                             "团购金额", "代金券数",     "代金券金额", "体验卡数",       "新增会员",     "商品销售",
                             "底钱",     "授权账号",     "授权门店",   "会员消费数量",   "会员消费金额", "非会员消费数量",
                             "非会员消费金额", "支付宝笔数", "支付宝金额", "微信笔数", "微信金额"};
const QStringList kMerchantFields{"日期", "商家名称", "票据号", "金额", "收银方式", "授权账号", "授权门店"};
const QString kRefusedOffline = QStringLiteral("断网情况下不支持此功能！");

// A day line of every field: the amounts cover the one-decimal text's cases.
QStringList fixture_line(const QString& date, const QString& account, const QString& store) {
    // Amounts are shown with one decimal, halves going away from zero and a trailing .0 dropped:
    // 100.05 gives 100.1, -2.25 gives -2.3, 9.95 gives 10 and 0.04 gives 0. Text that is no
    // number, such as abc, and empty text count as 0.
    return {date, "3", "100.05", "2", "3.25", "1", "12.0", "4", "-2.25", "5", "6", "abc", "",
            account, store, "7", "88.88", "", "9.95", "8", "0.04", "9", "1234.56"};
}
// Not in column order: the cash amount comes before its count, then the pos amount and its count,
// then new members 6, trial cards 5, vouchers 4 and group purchases 1.
const QStringList kFixtureLabels{"100.1", "3", "3.3", "2", "6", "5", "4", "1", "0", "0"};
// Each row is name, amount, count. The non-member row pairs 9.95, shown as 10, with an empty
// count, shown as 0.
const QList<QStringList> kFixtureRows{{"会员消费", "88.9", "7"}, {"非会员消费", "10", "0"}, {"代金券", "-2.3", "4"},
                                      {"团购", "12", "1"},       {"支付宝支付", "0", "8"},   {"微信支付", "1234.6", "9"}};
const QStringList kZeroLabels(10, QStringLiteral("0"));
const QList<QStringList> kZeroRows{{"会员消费", "0", "0"}, {"非会员消费", "0", "0"}, {"代金券", "0", "0"},
                                   {"团购", "0", "0"},     {"支付宝支付", "0", "0"}, {"微信支付", "0", "0"}};

QStringList labels_of(const AccountsWindow& window) {
    QStringList texts;
    for (const QLabel* label : window.day_labels())
        texts << label->text();
    return texts;
}

// Column 1 of a day list, days 1 to 31.
QStringList day_amounts(const QTreeWidget* list) {
    QStringList amounts;
    for (const QStringList& row : list_rows(*list))
        amounts << row[1];
    return amounts;
}

// Days are counted from 1 and the list from 0, so {29, "14.5"} fills index 28. Days not named stay
// "0"; a day has to lie between 1 and 31.
QStringList days_with(const QList<std::pair<int, QString>>& amounts) {
    QStringList days(31, QStringLiteral("0"));
    for (const auto& [day, amount] : amounts)
        days[day - 1] = amount;
    return days;
}

// Gives the y values in the order of the days, so the value of day 7 stands at index 6.
QList<double> chart_values(const DayChart* chart) {
    QList<double> values;
    for (const QPointF& point : chart->series()->points())
        values << point.y();
    return values;
}

// QDesktopServices calls its handler by method name, so open has to be a slot of a class with
// Q_OBJECT. As the class is declared in a .cpp file, its generated code is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

class AccountsReports : public StoreTest {
protected:
    // Writes the row straight into the server's table, without a command, so a test can also store
    // texts such as abc or the lines of other accounts and stores. The values must follow
    // kDayFields one by one.
    void insert_day_line(const QStringList& values) { ASSERT_TRUE(server.insert_row(kDayLines, kDayFields, values)); }
    void insert_settlement(const QString& date, const QString& merchant, const QString& ticket, const QString& amount,
                           const QString& store = QStringLiteral("总店")) {
        ASSERT_TRUE(server.insert_row(kMerchants, kMerchantFields,
                                      {date, merchant, ticket, amount, QStringLiteral("团购"), QStringLiteral("acct1"), store}));
    }
    // One takings command (card_issue_takings_cash … card_issue_takings_group_buy) of the test store.
    void takings(int command, const QString& date, const QString& amount) {
        // Goes through the server's own command, unlike insert_day_line, so repeated takings on
        // one date are added up by the server.
        ASSERT_TRUE(send_without_reply(session(), command, {{QStringLiteral("金额"), amount}, {QStringLiteral("日期"), date}}));
    }
    // Settlements of two merchants in May 2024, one in June, and another store's.
    void seed_settlements() {
        // Built from near misses: ticket T001 in another store, the same number with a leading
        // blank, a date with a time part, a date in June, two names that differ in case alone, and
        // a merchant known only to the other store.
        insert_settlement("2024年5月7日", "美团", "T001", "30", "别店");
        insert_settlement("2024年5月7日", "美团", "T001", "30");
        insert_settlement("2024年5月8日", "大众点评", " T001", "5");
        insert_settlement("2024年5月7日", "美团", "T001", "20.5");
        insert_settlement("2024年5月9日10时00分00秒", "美团", "T002", "7");
        insert_settlement("2024年6月1日", "美团", "T003", "1");
        insert_settlement("2024年5月20日", "Meituan", "T004", "2");
        insert_settlement("2024年5月21日", "meituan", "T005", "3");
        insert_settlement("2024年5月22日", "别家", "T006", "4", "别店");
    }

    // A member of the fixture, so it exists before a test opens its first window. An empty list at
    // the end thus speaks for the window's opening as well.
    MessageRecorder recorder;
};
} // namespace

// Three lines that miss in one point each, by store, by date and by account, go in before the
// right one. The right line is therefore not simply the first in the table.
TEST_F(AccountsReports, DaySummaryIsTheSameOnlineAndOffline) {
    insert_day_line(fixture_line("2024年3月5日", "acct1", "别店"));
    insert_day_line(fixture_line("2024年3月6日", "acct1", "总店"));
    QStringList other = fixture_line("2024年3月5日", "acct2", "总店");
    other[2] = QStringLiteral("999");
    insert_day_line(other);
    insert_day_line(fixture_line("2024年3月5日", "acct1", "总店"));

    AccountsWindow online(session());
    EXPECT_EQ(labels_of(online), kZeroLabels); // today has no line
    // Setting another date runs the query by itself; no button is pressed in this test.
    online.day_box()->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(labels_of(online), kFixtureLabels);
    EXPECT_EQ(list_rows(*online.summary_list()), kFixtureRows);

    // From here on the window reads the local table, which is filled below on its own. Its
    // matching line carries a time part and must still count for the day.
    session().offline = true;
    QStringList elsewhere = fixture_line("2024年3月5日", "acct1", "别店");
    elsewhere[2] = QStringLiteral("999");
    ASSERT_TRUE(seed_local_row(kDayLines, kDayFields, elsewhere));
    ASSERT_TRUE(seed_local_row(kDayLines, kDayFields, fixture_line("2024年3月5日10时00分00秒", "acct1", "总店")));
    AccountsWindow offline(session());
    offline.day_box()->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(labels_of(offline), kFixtureLabels);
    EXPECT_EQ(list_rows(*offline.summary_list()), kFixtureRows);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(AccountsReports, DayWithoutLineOrWithAnEmptyLineShowsZeros) {
    // Makes a line for 7 March that holds no amounts, while 6 March has no line at all. Both have
    // to look the same in the window.
    ASSERT_TRUE(send_without_reply(session(), command::create_day_line, {{QStringLiteral("日期"), QStringLiteral("2024年3月7日")}}));
    AccountsWindow window(session());
    window.day_box()->setDate(QDate(2024, 3, 5));
    // A text put in by hand shows that the zeros are really written; labels that were merely left
    // alone would still read "stale".
    window.day_labels()[0]->setText(QStringLiteral("stale"));
    for (const QDate day : {QDate(2024, 3, 6), QDate(2024, 3, 7)}) {
        window.day_box()->setDate(day);
        EXPECT_EQ(labels_of(window), kZeroLabels) << day.day();
        EXPECT_EQ(list_rows(*window.summary_list()), kZeroRows) << day.day();
    }
    session().offline = true;
    // Called directly because the date stays the same, and a date box reports only a changed date.
    window.show_daily_accounts();
    EXPECT_EQ(labels_of(window), kZeroLabels);
    EXPECT_EQ(list_rows(*window.summary_list()), kZeroRows);
}

TEST_F(AccountsReports, OfflineDayMatchesTheWholeDateText) {
    session().offline = true;
    // Fills just date, cash amount, account and store and leaves the other columns empty, so the
    // first label alone tells which line was found.
    const auto line = [](const QString& date, const QString& cash, const QString& store = QStringLiteral("总店")) {
        QStringList values(kDayFields.size());
        values[0] = date;
        values[2] = cash;
        values[13] = QStringLiteral("acct1");
        values[14] = store;
        return values;
    };
    // The dates are easily confused when matched in part: 2024年1月1 is how 2024年1月11日 begins, and
    // 1月1日 is how 2024年11月1日 ends. The other store's 5 also stands ahead of the two right lines
    // for 1 January.
    for (const QStringList& values : {line("2024年11月1日", "11"), line("2024年1月11日", "111"),
                                      line("2024年1月1日", "5", "别店"), line("2024年1月1日9时05分00秒", "1"),
                                      line("2024年1月1日", "2")})
        ASSERT_TRUE(seed_local_row(kDayLines, kDayFields, values));
    AccountsWindow window(session());
    window.day_box()->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(window.day_labels()[0]->text(), QStringLiteral("1")); // the first line of the day, its time ignored
    window.day_box()->setDate(QDate(2024, 11, 1));
    EXPECT_EQ(window.day_labels()[0]->text(), QStringLiteral("11"));
    window.day_box()->setDate(QDate(2024, 1, 11));
    EXPECT_EQ(window.day_labels()[0]->text(), QStringLiteral("111"));
}

TEST_F(AccountsReports, DayQueryButtonIsOffWhileItRunsAndAFailureKeepsTheLabels) {
    insert_day_line(fixture_line("2024年3月5日", "acct1", "总店"));
    AccountsWindow window(session());
    window.day_box()->setDate(QDate(2024, 3, 5));
    MessageRecorder watching([&] { return window.day_query_button(); });
    // The date set above has already filled the page; this click runs the same query a second time
    // through the button.
    watching.click_and_check(window.day_query_button());
    EXPECT_TRUE(watching.messages.isEmpty());
    EXPECT_EQ(labels_of(window), kFixtureLabels);

    // With the server gone the list is emptied but the labels keep the last good day. The labels
    // may therefore be written only once an answer has arrived.
    server.stop();
    watching.click_and_check(window.day_query_button());
    EXPECT_EQ(watching.messages, QStringList{kConnectFailedMessage});
    EXPECT_EQ(labels_of(window), kFixtureLabels);
    EXPECT_EQ(window.summary_list()->topLevelItemCount(), 0);
}

TEST_F(AccountsReports, MonthTakingsCountTheTickedKinds) {
    // The five amounts are chosen so that a sum gives away which kinds went into it: all of them
    // make 10.5 + 20 + 0.25 + 3 + 100 = 133.75, bank card and group-buy make 120.
    takings(command::card_issue_takings_cash, "2024年2月1日", "10.5");
    takings(command::card_issue_takings_pos, "2024年2月1日", "20");
    takings(command::card_issue_takings_alipay, "2024年2月1日", "0.25");
    takings(command::card_issue_takings_wechat, "2024年2月1日", "3");
    takings(command::card_issue_takings_group_buy, "2024年2月1日", "100");
    takings(command::card_issue_takings_cash, "2024年2月29日", "7.25");
    // The same takings twice on one day must add up, 7.25 + 7.25 = 14.5, and not replace each
    // other.
    takings(command::card_issue_takings_cash, "2024年2月29日", "7.25");
    takings(command::card_issue_takings_cash, "2024年3月1日", "50");
    QStringList other(kDayFields.size());
    other[0] = QStringLiteral("2024年2月2日");
    other[2] = QStringLiteral("999");
    other[13] = QStringLiteral("acct1");
    other[14] = QStringLiteral("别店");
    insert_day_line(other);
    // The day is written 03 here, not 3. Such a date belongs to no day of the list, so day 3 is
    // expected to stay 0 although the store is the right one.
    other[0] = QStringLiteral("2024年2月03日");
    other[14] = QStringLiteral("总店");
    insert_day_line(other);

    const struct {
        QList<bool> ticked; // cash, bank card, Alipay, WeChat, group-buy
        QString first, last;
    } cases[] = {
        {{true, true, true, true, true}, "133.75", "14.5"}, {{false, false, false, false, false}, "0", "0"},
        {{true, false, false, false, false}, "10.5", "14.5"}, {{false, true, false, false, true}, "120", "0"},
        {{false, false, true, true, false}, "3.25", "0"},
    };
    AccountsWindow window(session());
    // Any day of the month will do: the query for the 10th still brings the takings of the 1st and
    // the 29th.
    window.month_box()->setDate(QDate(2024, 2, 10));
    // The window is used again for all cases, so each query also has to replace the list and chart
    // of the one before.
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i)
            window.include_boxes()[i]->setChecked(c.ticked[i]);
        window.month_query_button()->click();
        const QStringList expected = days_with({{1, c.first}, {29, c.last}});
        EXPECT_EQ(day_amounts(window.month_day_list()), expected) << c.first.toStdString();
        // The list has 31 rows even for February, and the row of a day the month lacks shows 0.
        EXPECT_EQ(list_rows(*window.month_day_list())[30][0], QStringLiteral("31"));
        QList<double> values;
        for (const QString& amount : expected)
            values << amount.toDouble();
        EXPECT_EQ(chart_values(window.month_chart()), values);
    }
    EXPECT_EQ(window.month_chart()->value_axis()->max(), 10); // 3.25 at the top, in steps of 1
    EXPECT_EQ(window.month_chart()->series()->name(), QStringLiteral("销售金额"));
    EXPECT_EQ(window.month_chart()->series()->color(), QColor(255, 0, 0));

    window.month_box()->setDate(QDate(2023, 1, 1)); // a month without lines
    window.month_query_button()->click();
    EXPECT_EQ(day_amounts(window.month_day_list()), QStringList(31, QStringLiteral("0")));
    EXPECT_EQ(chart_values(window.month_chart()), QList<double>(31, 0.0));
    // A month without takings falls back to an axis up to 200, as there is no highest value to
    // scale by.
    EXPECT_EQ(window.month_chart()->value_axis()->max(), 200);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(AccountsReports, MonthQueryFailureKeepsTheChart) {
    takings(command::card_issue_takings_cash, "2024年2月1日", "10.5");
    AccountsWindow window(session());
    window.month_box()->setDate(QDate(2024, 2, 1));
    window.month_query_button()->click();
    server.stop();
    MessageRecorder watching([&] { return window.month_query_button(); });
    watching.click_and_check(window.month_query_button());
    EXPECT_EQ(watching.messages, QStringList{kConnectFailedMessage});
    // List and chart behave differently on failure: the list is already empty when the request
    // fails, while the chart keeps the 10.5 of 1 February and its axis up to 15.
    EXPECT_EQ(window.month_day_list()->topLevelItemCount(), 0);
    EXPECT_EQ(window.month_chart()->series()->at(0).y(), 10.5);
    EXPECT_EQ(window.month_chart()->value_axis()->max(), 15);
}

TEST_F(AccountsReports, TicketSearchMatchesExactlyAsTyped) {
    seed_settlements();
    AccountsWindow window(session());
    // The number is compared as typed: a leading blank counts, case counts, the beginning of a
    // number finds nothing, and a percent sign is no wildcard. The other store's T001 does not
    // appear among the results.
    const struct {
        QString typed;
        QList<QStringList> rows;
    } cases[] = {
        {"T001", {{"2024年5月7日", "30", "T001"}, {"2024年5月7日", "20.5", "T001"}}},
        {" T001", {{"2024年5月8日", "5", " T001"}}},
        {"T00", {}},
        {"t001", {}},
        {"%", {}},
    };
    MessageRecorder watching([&] { return window.ticket_search_button(); });
    for (const auto& c : cases) {
        window.ticket_box()->setText(c.typed);
        watching.click_and_check(window.ticket_search_button());
        EXPECT_EQ(list_rows(*window.result_list()), c.rows) << c.typed.toStdString();
        EXPECT_TRUE(watching.messages.isEmpty());
    }
    // An empty box is stopped with a message, so it cannot turn into a search for everything.
    window.ticket_box()->clear();
    watching.click_and_check(window.ticket_search_button());
    EXPECT_EQ(watching.messages, QStringList{QStringLiteral("请输入要搜索的票据号！")});
    EXPECT_EQ(window.result_list()->topLevelItemCount(), 0);
}

TEST_F(AccountsReports, DeletesTheSelectedRecordUnderTheManagerPassword) {
    seed_settlements();
    AccountsWindow window(session());
    window.ticket_box()->setText("T001");
    window.ticket_search_button()->click();
    ASSERT_EQ(window.result_list()->topLevelItemCount(), 2);
    recorder.messages.clear();
    // The search has filled the list but selected nothing, so the request ends at the message
    // before any password is asked for.
    window.delete_record_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"请选择要删除的记录！"});
    window.result_list()->setCurrentItem(window.result_list()->topLevelItem(1)); // the 20.5 of 美团
    // Reads the merchant rows of all stores from the server. Comparing before and after shows both
    // that the chosen record is gone and that the other store's T001 and the 30 are still there.
    const auto settled = [this] { return server.rows(kMerchants, {"商家名称", "票据号", "金额", "授权门店"}); };
    const auto before = settled();
    // The wrong password comes first and must leave both rows and the selection in place, because
    // the second pass deletes without selecting again.
    const struct {
        QString password, message;
        qsizetype left;
    } cases[] = {{"wrong", "密码验证错误！删除失败", 2}, {"pw123", "删除成功！", 1}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        {
            // Set up before the click, because the password window is modal and the click does not
            // return until it is closed. The inner block ends the watch with each pass.
            const auto gate = when_modal<ManagerPasswordWindow>([&c](ManagerPasswordWindow* asked) {
                asked->password_field()->setText(c.password);
                asked->ok_button()->click();
                // If the window is still open after OK, it is closed here; otherwise the click
                // below would never return.
                if (asked->isVisible())
                    asked->reject();
            });
            window.delete_record_button()->click();
        }
        EXPECT_EQ(recorder.messages.last(), c.message);
        EXPECT_EQ(window.result_list()->topLevelItemCount(), c.left);
    }
    // The four values together fit one row, so exactly one is taken out of the expected list.
    QList<QStringList> expected = before;
    expected.removeOne({"美团", "T001", "20.5", "总店"});
    EXPECT_EQ(settled(), expected);
    // The log text names merchant, ticket and date with two blanks between them, and the amount
    // goes into a column of its own.
    EXPECT_EQ(server.rows("操作日志表", {"行为", "金额", "类型"}).last(),
              QStringList({"删除结算记录-商家:美团  票据号:T001  日期:2024年5月7日", "20.5", "删除结算记录"}));
}

TEST_F(AccountsReports, MerchantMonthListsAndSumsTheDays) {
    seed_settlements();
    AccountsWindow window(session());
    window.merchant_month_box()->setDate(QDate(2024, 5, 15));
    // The names have not been loaded, so the merchant is typed into the box. The query works from
    // the text and not from a chosen entry.
    window.merchant_box()->setEditText(QStringLiteral("美团"));
    window.merchant_query_button()->click();
    EXPECT_EQ(list_rows(*window.result_list()), (QList<QStringList>{{"2024年5月7日", "30", "T001"},
                                                                 {"2024年5月7日", "20.5", "T001"},
                                                                 {"2024年5月9日10时00分00秒", "7", "T002"}}));
    // Day 7 adds 30 and 20.5. The 7 of 9 May stays in the result list above but is missing here,
    // so the list and the sum of the days can differ.
    EXPECT_EQ(day_amounts(window.merchant_day_list()), days_with({{7, "50.5"}})); // a time part counts in no day
    EXPECT_EQ(window.merchant_chart()->series()->at(6).y(), 50.5);
    EXPECT_EQ(window.merchant_chart()->value_axis()->max(), 60);

    // Case counts; another month or merchant finds nothing of May's.
    window.merchant_box()->setEditText(QStringLiteral("Meituan"));
    window.merchant_query_button()->click();
    EXPECT_EQ(list_rows(*window.result_list()), (QList<QStringList>{{"2024年5月20日", "2", "T004"}}));
    window.merchant_box()->setEditText(QStringLiteral("别家"));
    window.merchant_query_button()->click();
    EXPECT_TRUE(list_rows(*window.result_list()).isEmpty());
    EXPECT_EQ(day_amounts(window.merchant_day_list()), QStringList(31, QStringLiteral("0")));
    EXPECT_EQ(window.merchant_chart()->value_axis()->max(), 200);
    window.merchant_box()->setEditText(QStringLiteral("美团"));
    // The merchant has settlements in May and June, none in January, so the month alone makes this
    // query come back empty.
    window.merchant_month_box()->setDate(QDate(2024, 1, 1));
    window.merchant_query_button()->click();
    EXPECT_TRUE(list_rows(*window.result_list()).isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());

    window.merchant_box()->setEditText(QString());
    MessageRecorder watching([&] { return window.merchant_query_button(); });
    watching.click_and_check(window.merchant_query_button());
    EXPECT_EQ(watching.messages, QStringList{QStringLiteral("请选择具体商家查看！")});
    // The query before left 31 rows, so the count of 0 shows that the refusal clears the day list
    // as well.
    EXPECT_EQ(window.merchant_day_list()->topLevelItemCount(), 0);
}

TEST_F(AccountsReports, MerchantNamesAreAddedOnceAndKeepTheBox) {
    seed_settlements();
    // Adds a third month for 美团, so the name turns up many times among the settlements and must
    // still enter the box once.
    insert_settlement("2024年7月1日", "美团", "T007", "1");
    AccountsWindow window(session());
    window.merchant_box()->addItems({QStringLiteral("大众点评"), QStringLiteral("自定义")});
    MessageRecorder watching([&] { return window.load_names_button(); });
    watching.click_and_check(window.load_names_button());
    EXPECT_TRUE(watching.messages.isEmpty());
    EXPECT_EQ(window.mode_selector()->currentIndex(), 2);
    // The two entries put in beforehand keep their places and the new names follow. 大众点评 is not
    // added again, Meituan and meituan count as two names, and 别家 of the other store is absent.
    const QStringList loaded{"大众点评", "自定义", "Meituan", "meituan", "美团"};
    EXPECT_EQ(item_texts(*window.merchant_box()), loaded);
    // Loading a second time changes nothing, so the names already in the box are compared as well
    // as those from the server.
    window.load_merchant_names();
    EXPECT_EQ(item_texts(*window.merchant_box()), loaded);

    server.stop();
    watching.click_and_check(window.load_names_button());
    EXPECT_EQ(watching.messages, QStringList{kConnectFailedMessage});
    // A failed load leaves the box as it was, so names loaded earlier stay usable.
    EXPECT_EQ(item_texts(*window.merchant_box()), loaded);
}

TEST_F(AccountsReports, OfflineTheServerReportsAreRefused) {
    seed_settlements();
    session().offline = true;
    AccountsWindow window(session());
    // Ticket and merchant are filled in so that a missing entry cannot be the reason for a
    // message; what remains is the refusal for being offline.
    window.ticket_box()->setText(QStringLiteral("T001"));
    window.merchant_box()->addItem(QStringLiteral("美团"));
    window.month_day_list()->addTopLevelItem(new QTreeWidgetItem(QStringList{"1", "5"}));
    QPushButton* button = nullptr;
    // The function reads the variable when it is called, so one recorder can watch a different
    // button in each pass of the loop.
    MessageRecorder watching([&] { return button; });
    for (QPushButton* query : {window.month_query_button(), window.ticket_search_button(), window.merchant_query_button()}) {
        button = query;
        watching.click_and_check(button);
        EXPECT_EQ(watching.messages, QStringList{kRefusedOffline}) << button->text().toStdString();
    }
    // The names are refused before their button goes off, and the page stays.
    watching.messages.clear();
    window.load_names_button()->click();
    EXPECT_EQ(watching.messages, QStringList{kRefusedOffline});
    // The row added by hand is gone, so a refused query empties its list just as a failed one
    // does.
    EXPECT_EQ(window.month_day_list()->topLevelItemCount(), 0);
    EXPECT_EQ(window.result_list()->topLevelItemCount(), 0);
    EXPECT_EQ(item_texts(*window.merchant_box()), QStringList{QStringLiteral("美团")});
    EXPECT_EQ(window.mode_selector()->currentIndex(), 0);

    watching.messages.clear();
    // Page 1 can be reached offline, page 2 cannot. The selector goes back to the page it came
    // from, index 1, and not to the first page.
    window.mode_selector()->setCurrentIndex(1);
    window.mode_selector()->setCurrentIndex(2);
    EXPECT_EQ(watching.messages, QStringList{kRefusedOffline});
    EXPECT_EQ(window.mode_selector()->currentIndex(), 1);
}

TEST_F(AccountsReports, SettlementButtonOpensTheMerchantSettlementOnlyOnline) {
    AccountsWindow window(session());
    bool opened = false;
    {
        const auto close = when_modal<SettlementPaymentWindow>([&opened](SettlementPaymentWindow* settlement) {
            opened = true;
            settlement->reject();
        });
        // The settlement window is modal, so the click returns only after the watcher above has
        // closed it; opened is settled by then.
        window.settlement_button()->click();
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join('|').toStdString();

    // No watcher is set for this click: the refusal has to come before the window is made, or the
    // test would stand still in it.
    session().offline = true;
    window.settlement_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{kRefusedOffline});
}

TEST_F(AccountsReports, HelpVideoOpensOnlyWebAddresses) {
    UrlCatcher catcher;
    // Handlers for all four schemes lead to the catcher, so no browser starts during the test, and
    // an address that should have been refused would be seen in the list.
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    AccountsWindow window(session());
    // Two of the six may pass: the plain https address and the one with the scheme in capitals.
    // Other schemes, an empty text and an address with a blank in it are dropped without being
    // opened.
    const QStringList addresses{"https://videos.example/accounts", "file:///etc/passwd", "javascript:alert(1)",
                                "", "http://videos.example/a b", "HTTP://videos.example/upper"};
    // The address is read from the environment at each click, so one window can go through all of
    // them.
    for (const QString& address : addresses) {
        qputenv("QELMAR_HELP_ACCOUNTS_VIDEO", address.toUtf8());
        window.help_video_button()->click();
    }
    qunsetenv("QELMAR_HELP_ACCOUNTS_VIDEO");
    // The handlers apply to the whole process and point at the local catcher, so they have to be
    // taken back before it goes out of scope.
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("https://videos.example/accounts"), QUrl("HTTP://videos.example/upper")}));
}

TEST_F(AccountsReports, WindowRendersItsThreePages) {
    seed_settlements();
    // The window opens on today's date, so this line fills the first page without a date being
    // set. Month and day are written without leading zeros, like the other dates of the tables.
    insert_day_line(fixture_line(QDate::currentDate().toString(QStringLiteral("yyyy年M月d日")), "acct1", "总店"));
    takings(command::card_issue_takings_cash, "2024年2月1日", "120");
    takings(command::card_issue_takings_pos, "2024年2月9日", "80.5");
    takings(command::card_issue_takings_cash, "2024年2月20日", "150");
    AccountsWindow window(session());
    window.month_box()->setDate(QDate(2024, 2, 1));
    window.month_query_button()->click();
    window.merchant_month_box()->setDate(QDate(2024, 5, 1));
    window.load_merchant_names();
    window.merchant_box()->setCurrentText(QStringLiteral("美团"));
    window.merchant_query_button()->click();
    window.show();
    // Optional: with the variable set, the three pages are saved as pictures to look at; without
    // it the test just checks that each page can be drawn.
    const QByteArray folder = qgetenv("QELMAR_RENDER_DIR");
    for (int page = 0; page < 3; ++page) {
        window.mode_selector()->setCurrentIndex(page);
        const QImage drawn = window.grab().toImage();
        EXPECT_FALSE(drawn.isNull());
        if (!folder.isEmpty())
            drawn.save(QString::fromLocal8Bit(folder) + QStringLiteral("/accounts_window_%1.png").arg(page));
    }
    // Switching to the third page asks the server for the merchant names, so an empty list also
    // shows that this went through without a message.
    EXPECT_TRUE(recorder.messages.isEmpty());
}

#include "accounts_window_test.moc"
