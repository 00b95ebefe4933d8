// The operation-log window against the real qelmar-server and offline: a day's lines of this store
// only, in server order or newest first, the action search, the header sort and the detail window.
#include "app/list_highlight.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "reports/operation_log_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kLog = QStringLiteral("操作日志表");
// The first five fields are the columns 0 to 4 of the log list, in this order; the last two decide
// which account and store a line belongs to.
const QStringList kFields{"时间", "行为", "金额", "操作员", "类型", "授权账号", "授权门店"};

// In the order written: 1 March at 10:00, 23:59 and 9:05, then other days and other stores.
const QList<QStringList> kLines{
    {"2024年3月1日10时00分00秒", "新增员工:张三", "0", "老板", "系统设置", "acct1", "总店"},
    {"2024年3月1日11时00分00秒", "别店的员工", "0", "老板", "系统设置", "acct1", "别店"},
    {"2024年3月1日23时59分00秒", "项目删除:剪发", "0", "小李", "系统设置", "acct1", "总店"},
    {"2024年3月2日0时00分00秒", "新增员工:李四", "0", "老板", "系统设置", "acct1", "总店"},
    {"2024年3月1日9时05分00秒", "会员办卡:A001", "100", "老板", "会员", "acct1", "总店"},
    {"2024年3月15日8时00分00秒", "新增员工:王五", "0", "老板", "系统设置", "acct1", "总店"},
    {"2024年3月1日12时00分00秒", "别的账号", "0", "老板", "系统设置", "acct2", "总店"},
};
// Entries 0, 2 and 4 of kLines, in the order they were inserted. The others drop out for another
// store, for midnight of 2 March (just past the day), for 15 March and for another account.
const QStringList kServerOrder{"新增员工:张三", "项目删除:剪发", "会员办卡:A001"};
// By time this is 23:59, 10:00, 9:05. The hours have no leading zero, so a descending sort of the
// plain texts would put 9时 ahead of 23时 and 10时 and fail here.
const QStringList kNewestFirst{"项目删除:剪发", "新增员工:张三", "会员办卡:A001"};

// Reads the cells from top to bottom as they stand in the list, so comparing the result checks the
// row order as well as the contents.
QStringList column(const QTreeWidget& list, int index) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(index);
    return texts;
}

// Rows whose cells 0–4 are all marked.
QList<int> marked_rows(const QTreeWidget& list) {
    QList<int> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        // A row counts only if text and background colour are both right in all five cells. Any
        // other row must have no text colour set on its action cell, so a half-marked row fails
        // the test instead of passing as unmarked. The role is checked for presence because an
        // unset brush also reports a colour, namely black.
        bool all = true;
        for (int cell = 0; cell < 5; ++cell)
            all = all && list.topLevelItem(row)->foreground(cell).color() == kHighlightText
                  && list.topLevelItem(row)->background(cell).color() == kHighlightBackground;
        if (all)
            rows << row;
        else
            EXPECT_FALSE(list.topLevelItem(row)->data(1, Qt::ForegroundRole).isValid()) << row;
    }
    return rows;
}

// Shared by the online and offline tests. The window is built with today's date, so each test has
// to pick a day before it sees any of the seeded lines.
class OperationLog : public StoreTest {
protected:
    // Opens the window and picks 1 March, which loads the day.
    std::unique_ptr<OperationLogWindow> open_on_first_of_march() {
        auto window = std::make_unique<OperationLogWindow>(session());
        EXPECT_EQ(window->log_list()->topLevelItemCount(), 0); // today has no lines
        // QDateEdit announces a change only when the date differs from the current one. The window
        // starts on today, so this step triggers the load without a click on the query button.
        window->date_box()->setDate(QDate(2024, 3, 1));
        return window;
    }

    // The day's lines: the search marks only actions, case-sensitive; the next load clears the marks.
    void check_search(OperationLogWindow& window) {
        // Row numbers refer to the newest-first order, so callers must have loaded the day that
        // way. 员工 occurs in the action of row 1, A001 in that of row 2. 系统设置 and 老板 stand only in
        // the type and operator columns and must find nothing, and a001 misses because of its
        // case.
        const struct {
            const char* text;
            QList<int> rows;
        } searches[] = {{"员工", {1}}, {"系统设置", {}}, {"老板", {}}, {"a001", {}}, {"A001", {2}}};
        for (const auto& search : searches) {
            window.search_box()->setText(QString::fromUtf8(search.text));
            window.search_button()->click();
            // Since 系统设置 follows a search that marked row 1 and expects no marks, a search has to
            // clear the previous hits even when it finds none itself.
            EXPECT_EQ(marked_rows(*window.log_list()), search.rows) << search.text;
            EXPECT_TRUE(window.search_button()->isEnabled());
        }
        window.search_box()->clear();
        window.search_button()->click();
        // The list must hold this message alone, so the searches without a hit above have to stay
        // silent, and the caller must come here with an empty recorder.
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请输入查询条件！")});
        EXPECT_EQ(marked_rows(*window.log_list()), QList<int>{2}); // an empty search changes nothing
        window.load_log_for_day();
        EXPECT_TRUE(marked_rows(*window.log_list()).isEmpty());
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(OperationLog, OnlineLoadsTheDayOfThisStore) {
    for (const QStringList& line : kLines)
        ASSERT_TRUE(server.insert_row(kLog, kFields, line));
    const auto window = open_on_first_of_march();
    QTreeWidget& list = *window->log_list();
    EXPECT_EQ(column(list, 1), kNewestFirst); // day_log_lines, newest first
    EXPECT_EQ(column(list, 0).first(), QStringLiteral("2024年3月1日23时59分00秒"));

    // The same day is loaded a second time by the other command, so a difference in the order
    // comes from the command and not from the data.
    window->query_button()->click(); // queried_log_lines: the server's order
    EXPECT_EQ(column(list, 1), kServerOrder);
    EXPECT_TRUE(window->query_button()->isEnabled());
    EXPECT_EQ(column(list, 2), (QStringList{"0", "0", "100"}));

    // The operator column sorts as text, ascending; equal names keep the lower row first.
    emit list.header()->sectionClicked(3);
    // By code point 小 (U+5C0F) comes before 老 (U+8001), so the expected order shows that the text
    // comparison does not go by code points. Of the two 老板 rows, A001 stood in row 2 and 张三 in row
    // 0, hence A001 comes first now.
    EXPECT_EQ(column(list, 3), (QStringList{"老板", "老板", "小李"}));
    EXPECT_EQ(column(list, 1), (QStringList{"会员办卡:A001", "新增员工:张三", "项目删除:剪发"}));
    emit list.header()->sectionClicked(1); // only columns 3 and 4 sort
    EXPECT_EQ(column(list, 1), (QStringList{"会员办卡:A001", "新增员工:张三", "项目删除:剪发"}));

    // Going to another day and back is needed because setting 1 March again would emit no change.
    // The return trip reloads the day newest first and undoes the operator sort, which the row
    // numbers in check_search rely on.
    window->date_box()->setDate(QDate(2024, 3, 15));
    EXPECT_EQ(column(list, 1), QStringList{"新增员工:王五"});
    window->date_box()->setDate(QDate(2024, 3, 1));
    check_search(*window);
}

TEST_F(OperationLog, AnotherStoresLogIsRefused) {
    // A line exists in the other store, so a server that skipped the store check would answer with
    // data instead of an error.
    ASSERT_TRUE(server.insert_row(kLog, kFields, kLines[1]));
    // Both load commands are tried, because each takes the table name from the request and has to
    // check it against the store.
    for (const int command : {command::day_log_lines, command::queried_log_lines}) {
        const auto reply = request_record_set(session(), command,
                                              {{QStringLiteral("日志表"), QStringLiteral("acct1别店操作日志表")},
                                               {QStringLiteral("日期"), QStringLiteral("2024年3月1日")},
                                               {QStringLiteral("偏移"), QStringLiteral("0")}});
        ASSERT_FALSE(reply) << command;
        EXPECT_EQ(reply.error().message, QStringLiteral("日志表名与门店不符"));
    }
}

TEST_F(OperationLog, UnreachableServerLeavesTheListEmpty) {
    // Seeded on the server only. Neither the failed first load nor the local read after it can
    // therefore list anything.
    for (const QStringList& line : kLines)
        ASSERT_TRUE(server.insert_row(kLog, kFields, line));
    // Built while the server still answers, so that its first load succeeds and the failure
    // message belongs to the date change below.
    OperationLogWindow window(session());
    server.stop();
    window.date_box()->setDate(QDate(2024, 3, 1));
    window.query_button()->click();
    EXPECT_EQ(window.log_list()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.query_button()->isEnabled());
    // The first query finds no server; the desk is offline from then on and the second reads locally.
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    // The test does not set this flag itself; the failed load switched the session over.
    EXPECT_TRUE(session().offline);
}

TEST_F(OperationLog, OfflineReadsTheLocalLinesOfThisStore) {
    // Set before the window is built, so its first load is a local one too.
    session().offline = true;
    for (const QStringList& line : kLines)
        ASSERT_TRUE(seed_local_row(kLog, kFields, line));
    const auto window = open_on_first_of_march();
    EXPECT_EQ(column(*window->log_list(), 1), kNewestFirst);
    window->query_button()->click(); // offline both loads are newest first
    EXPECT_EQ(column(*window->log_list(), 1), kNewestFirst);
    EXPECT_TRUE(window->query_button()->isEnabled());
    // Cleared so that the final check speaks only for the search.
    recorder.messages.clear();
    // Newest first, the hits lie elsewhere than in server order.
    window->search_box()->setText(QStringLiteral("员工"));
    window->search_button()->click();
    EXPECT_EQ(marked_rows(*window->log_list()), QList<int>{1});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(OperationLog, DetailWindowShowsTheLineCells) {
    // With a single line on the server, row 0 of the list is certain to be this one. Its amount
    // and type differ from the other lines, which makes a swapped field show up.
    ASSERT_TRUE(server.insert_row(kLog, kFields, kLines[4]));
    const auto window = open_on_first_of_march();
    QStringList shown;
    // The handler has to be in place before the signal is emitted, as the detail window is modal
    // and must be read and closed from inside.
    const auto watch = when_modal<OperationLogDetailWindow>([&](OperationLogDetailWindow* detail) {
        for (QLineEdit* field : detail->fields())
            shown << field->text();
        detail->accept();
    });
    // Emitted directly, because which mouse or key action activates an item depends on the
    // platform style.
    emit window->log_list()->itemActivated(window->log_list()->topLevelItem(0), 0);
    EXPECT_EQ(shown, kLines[4].mid(0, 5));
}

TEST_F(OperationLog, TheRightClickMenuOpensTheClickedLinesDetail) {
    for (const QStringList& line : kLines)
        ASSERT_TRUE(server.insert_row(kLog, kFields, line));
    const auto window = open_on_first_of_march();
    QTreeWidget& list = *window->log_list();
    // Fatal, since row 1 is dereferenced further down.
    ASSERT_GT(list.topLevelItemCount(), 1);
    QMenu* menu = window->log_menu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("操作日志菜单"));
    EXPECT_EQ(list.contextMenuPolicy(), Qt::CustomContextMenu);

    list.setCurrentItem(nullptr);
    // The call returns with the menu still visible, so the menu is shown without blocking and the
    // test can look at its actions.
    window->show_log_menu(QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().first()->isEnabled()); // no line: nothing to detail
    // Closed so that the second call starts from a hidden menu.
    menu->close();

    QTreeWidgetItem* row = list.topLevelItem(1);
    // The row is made current and the click is placed in its middle, so both describe the same
    // line when the menu opens.
    list.setCurrentItem(row);
    window->show_log_menu(list.visualItemRect(row).center());
    // Triggering a disabled action does nothing, so without this fatal check a failure would
    // surface only as an empty list of shown texts.
    ASSERT_TRUE(menu->actions().first()->isEnabled());
    QStringList shown;
    const auto watch = when_modal<OperationLogDetailWindow>([&](OperationLogDetailWindow* detail) {
        for (QLineEdit* field : detail->fields())
            shown << field->text();
        detail->accept();
    });
    menu->actions().first()->trigger();
    // The expectation is taken from the clicked row itself rather than from kLines, so it holds
    // whatever line the sort order puts there. Inside the loop, the variable column hides the
    // helper of that name.
    QStringList cells;
    for (int column = 0; column < 5; ++column)
        cells << row->text(column);
    EXPECT_EQ(shown, cells);
}
