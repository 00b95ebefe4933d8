// The report lists' sort and cell colours: the sort against a plain copy of the selection sort it
// replaces, on random lists with repeated keys; the colour rules per list.
#include "app/list_highlight.h"
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "core/number_text.h"
#include "core/text_helpers.h"

#include "support/qt_app.h"

#include <QListWidget>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// abc and Abc, like 张三a and 张三A, are equal keys when case is ignored and different ones when it
// counts, so both modes get their own ties. The empty text is a key like the others.
const QStringList kTexts{"abc", "ABD", "Abc", "张三", "李四", "a", "B", "", "张三a", "张三A"};
// 10时 and 9时 on the same day sort differently as text and as time. The list also holds texts
// without a date, a day that February does not have and a two-digit year, so the sort and the
// reference must treat such keys alike.
const QStringList kTimes{"2024年3月5日10时04分05秒", "2024年3月5日9时59分59秒", "2024年3月5日", "2023年12月31日23时59分59秒",
                         "无", "", "2024年2月30日", "99年1月1日"};

// The old selection: the candidate is replaced unless it strictly wins, so equal keys go later-first.
bool strictly_wins(const QString& candidate, const QString& other, bool ascending, bool case_sensitive, int type) {
    if (type == sort_type::text) {
        // Ignoring case means comparing upper-case copies; the keys themselves stay as they are.
        const int order = case_sensitive ? text_compare(candidate, other)
                                         : text_compare(upper_case_copy(candidate), upper_case_copy(other));
        return ascending ? order < 0 : order > 0;
    }
    if (type == sort_type::date_time) {
        const QDateTime a = text_to_date_time(candidate), b = text_to_date_time(other);
        return ascending ? a < b : a > b;
    }
    // Amounts and counts share this path. Numbers that differ by no more than 0.0000001 are equal:
    // 1.00000001 against 1.00000002 wins in neither direction, and so falls under the tie rule.
    const double difference = text_to_number(candidate) - text_to_number(other);
    return ascending ? difference < -0.0000001 : difference > 0.0000001;
}

// Returns the starting row numbers in sorted order instead of the keys, because with repeated keys
// only the row numbers show whether ties were ordered correctly.
QList<int> reference_order(const QList<QString>& keys, bool ascending, bool case_sensitive, int type) {
    QList<QPair<QString, int>> pairs;
    for (int row = 0; row < keys.size(); ++row)
        pairs.append({keys[row], row});
    QList<int> order;
    while (pairs.size() > 1) {
        int candidate = 0;
        // A candidate that merely equals a later key gives way to it. For the keys 7, 7, 7 the
        // first round ends on row 2, the next on row 1, and the result is 2, 1, 0.
        for (int i = 1; i < pairs.size(); ++i)
            if (!strictly_wins(pairs[candidate].first, pairs[i].first, ascending, case_sensitive, type))
                candidate = i;
        // Removing the winner closes the gap and leaves the rest in their relative order. Swapping
        // it with the first entry instead would change which of several equal keys counts as
        // later.
        order << pairs.takeAt(candidate).second;
    }
    // Takes the last remaining row; for an empty input there is none and the result stays empty.
    if (!pairs.isEmpty())
        order << pairs[0].second;
    return order;
}

// Columns: text, amount (two decimals), time, count; each row keeps its first position as data.
void fill_random(QTreeWidget& list, int rows, QRandomGenerator& random) {
    list.clear();
    list.setColumnCount(4);
    for (int row = 0; row < rows; ++row) {
        // Amounts run from -3.00 to 2.99 and counts from -5 to 4. With only ten possible counts, a
        // list of more than ten rows is bound to repeat one. The braces also fix the order of the
        // random draws from left to right, which keeps the lists reproducible.
        auto* item = new QTreeWidgetItem(QStringList{kTexts[random.bounded(int(kTexts.size()))],
                                                     QString::number(random.bounded(-300, 300) / 100.0, 'f', 2),
                                                     kTimes[random.bounded(int(kTimes.size()))],
                                                     QString::number(random.bounded(-5, 5))});
        // Stored on the item, so it travels with the row when the list is sorted and tells rows
        // with identical texts apart. first_positions reads it back.
        item->setData(0, Qt::UserRole, row);
        // The list takes ownership of the item, and the next clear deletes it.
        list.addTopLevelItem(item);
    }
}

QList<int> first_positions(const QTreeWidget& list) {
    QList<int> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        rows << list.topLevelItem(row)->data(0, Qt::UserRole).toInt();
    return rows;
}

QList<QString> column_texts(const QTreeWidget& list, int column) {
    QList<QString> texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

// Hands the list back so that the call can stand inside another expression.
QTreeWidget& two_rows(QTreeWidget& list, const QString& first, const QString& second) {
    list.clear();
    list.setColumnCount(1);
    for (const QString& text : {first, second}) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        // The count is read before the item is added, so the two rows get 0 and 1.
        item->setData(0, Qt::UserRole, list.topLevelItemCount());
        list.addTopLevelItem(item);
    }
    return list;
}
} // namespace

TEST(ReportListSort, MatchesTheSelectionSortOnRandomLists) {
    // Qt needs an application object before any widget is created.
    test_application();
    // The fixed seed makes every run use the same lists, so a failure can be repeated.
    QRandomGenerator random(20);
    QTreeWidget list;
    const struct {
        int column, type;
    } columns[] = {{0, sort_type::text}, {1, sort_type::decimal}, {2, sort_type::date_time}, {3, sort_type::integer}};
    // Twenty rounds over four columns, two directions and two case modes give 320 lists.
    for (int round = 0; round < 20; ++round)
        for (const auto& column : columns)
            for (const bool ascending : {true, false})
                for (const bool case_sensitive : {false, true}) {
                    // Between 1 and 60 rows; the empty list is tested among the edge cases.
                    fill_random(list, 1 + random.bounded(60), random);
                    // The keys have to be read before the sort, which rearranges the very list
                    // they come from.
                    const QList<int> expected =
                        reference_order(column_texts(list, column.column), ascending, case_sensitive, column.type);
                    ASSERT_EQ(report_list_sort(list, column.column, ascending, case_sensitive, column.type), kSortDone);
                    ASSERT_EQ(first_positions(list), expected)
                        << "column " << column.column << " ascending " << ascending << " case " << case_sensitive;
                }
}

TEST(ReportListSort, EdgeCases) {
    test_application();
    QTreeWidget list;
    // Ignoring case, ABC comes before ABD and the order stays 0, 1; with case, the capital A of
    // ABD precedes the small a and the rows swap. The two decimals differ by 0.00000001, inside
    // the tolerance, so ascending and descending both give the tie order 1, 0.
    const struct {
        const char *first, *second;
        bool ascending, case_sensitive;
        int type;
        // Starting positions in the order expected after the sort; 1, 0 means that the second row
        // moved to the top, either because it wins or because the two are equal.
        QList<int> order;
    } cases[] = {
        {"abc", "ABD", true, false, sort_type::text, {0, 1}},
        {"abc", "ABD", true, true, sort_type::text, {1, 0}},
        {"1.00000001", "1.00000002", true, false, sort_type::decimal, {1, 0}},
        {"1.00000001", "1.00000002", false, false, sort_type::decimal, {1, 0}},
        {"7", "7", true, false, sort_type::integer, {1, 0}},
        {"2024年3月5日", "2024年3月5日0时00分00秒", false, false, sort_type::date_time, {1, 0}},
        {"不是日期", "100年1月1日", true, false, sort_type::date_time, {1, 0}},
        {"2024年3月5日23时59分00秒", "2024年3月15日0时00分00秒", false, false, sort_type::date_time, {1, 0}},
    };
    // Among the dates, a day without a time ties with its midnight, and text that is no date does
    // not count as earlier than 1 January 100. The last pair would stay put in a descending text
    // sort, as 5 is greater than 1, but by time the 15th is later and goes first.
    for (const auto& c : cases) {
        two_rows(list, QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        EXPECT_EQ(report_list_sort(list, 0, c.ascending, c.case_sensitive, c.type), kSortDone);
        EXPECT_EQ(first_positions(list), c.order) << c.first << " " << c.second;
    }
    EXPECT_EQ(column_texts(two_rows(list, "abc", "ABD"), 0), (QList<QString>{"abc", "ABD"})); // texts keep their case

    // An empty list is a completed sort, not an error.
    list.clear();
    EXPECT_EQ(report_list_sort(list, 0), kSortDone);
}

TEST(ReportListSort, RefusalsLeaveTheListAsItWas) {
    test_application();
    QTreeWidget list;
    // In ascending order these two rows would swap, so finding them in place proves that nothing
    // was sorted.
    two_rows(list, "b", "a");
    QListWidget icons;
    // Icon mode has no columns to sort by, which is why the list is refused before its items are
    // touched.
    icons.setViewMode(QListView::IconMode);
    icons.addItems({"b", "a"});
    EXPECT_EQ(report_list_sort(icons, 0), kNotReportList);
    EXPECT_EQ(icons.item(0)->text(), QStringLiteral("b"));
    // Minus one and the column count are the nearest values outside the valid range on either
    // side.
    EXPECT_EQ(report_list_sort(list, -1), kWrongColumn);
    EXPECT_EQ(report_list_sort(list, list.columnCount()), kWrongColumn);
    // Column and flags are valid here, so the sort type alone can cause the refusal.
    EXPECT_EQ(report_list_sort(list, 0, true, false, 4), kWrongSortType);
    // Checked once at the end, which covers all the refused calls on this list together.
    EXPECT_EQ(first_positions(list), (QList<int>{0, 1}));
}

TEST(ReportListSort, WholeRowsMoveWithTheirColours) {
    test_application();
    QTreeWidget list;
    two_rows(list, "b", "a");
    // Row 0, one column wide: only the row with "b" is coloured before the sort moves it down.
    highlight_list_row(list, 0, 1);
    report_list_sort(list, 0);
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("b"));
    EXPECT_EQ(list.topLevelItem(1)->foreground(0).color(), kHighlightText);
    // Asks whether a colour is set at all, since the row that moved up must not inherit the mark
    // of the place it now occupies.
    EXPECT_FALSE(list.topLevelItem(0)->data(0, Qt::ForegroundRole).isValid());
}

namespace {
QColor text_of(const QTreeWidget& list, int row, int column) {
    // A cell without a colour of its own gives an invalid QColor rather than the colour it is
    // drawn with.
    return list.topLevelItem(row)->data(column, Qt::ForegroundRole).value<QColor>();
}
QColor back_of(const QTreeWidget& list, int row, int column) {
    return list.topLevelItem(row)->data(column, Qt::BackgroundRole).value<QColor>();
}
bool coloured(const QTreeWidget& list, int row, int column) {
    // Tells an unset colour from one that happens to equal the list's text colour.
    return list.topLevelItem(row)->data(column, Qt::ForegroundRole).isValid();
}

// Appends without clearing, so it expects a fresh list.
void fill(QTreeWidget& list, int rows) {
    list.setColumnCount(3);
    for (int row = 0; row < rows; ++row)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"a", "b", "c"}));
}
} // namespace

TEST(ListHighlight, ColoursFollowTheRules) {
    test_application();
    QTreeWidget list, other;
    // The palette is copied, changed and set back. Blue text and an off-white base differ from the
    // colours used for the cells, so a fallback to the list's own colours can be recognised.
    QPalette own = list.palette();
    own.setColor(QPalette::Text, QColor(0, 0, 200));
    own.setColor(QPalette::Base, QColor(250, 250, 240));
    list.setPalette(own);
    fill(list, 3);
    fill(other, 2);

    reset_list_cell_colours(list); // nothing coloured yet: nothing changes
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(0, 0, 200));

    // Recolouring keeps one colour pair, the latest.
    set_list_cell_colour(list, 1, 2, Qt::red, Qt::green);
    set_list_cell_colour(list, 1, 2, kHighlightText, kHighlightBackground);
    EXPECT_EQ(text_of(list, 1, 2), kHighlightText);
    EXPECT_EQ(back_of(list, 1, 2), kHighlightBackground);
    // Other cells draw black on the list's background while it is coloured.
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(250, 250, 240));

    // Without use_background the list's own background is taken.
    set_list_cell_colour(list, 0, 0, Qt::red, Qt::green, false);
    // Green was passed but is ignored because the last argument is false.
    EXPECT_EQ(back_of(list, 0, 0), QColor(250, 250, 240));
    // The list's own colours remove the cell's entry.
    set_list_cell_colour(list, 0, 0, QColor(0, 0, 200), Qt::green, false);
    // The text colour passed is the blue set at the start, while the palette currently shows
    // black. The list's own colour therefore means the one it had before any cell was coloured.
    EXPECT_FALSE(coloured(list, 0, 0));
    // A row the list does not have colours nothing.
    set_list_cell_colour(list, 7, 0, Qt::red, Qt::green);

    // Two lists at once: each keeps its own.
    highlight_list_row(other, 0, 3);
    // The last argument of the call is a number of columns counted from 0, so 3 reaches column 2.
    EXPECT_TRUE(coloured(other, 0, 2));
    reset_list_cell_colours(list);
    EXPECT_FALSE(coloured(list, 1, 2));
    // The reset has to bring back the remembered blue, not the black that was in force while cells
    // were coloured.
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(0, 0, 200));
    EXPECT_TRUE(coloured(other, 0, 0));
    // Resetting one list leaves the other's cells and palette alone, so the remembered colours
    // have to be kept per list.
    EXPECT_EQ(other.palette().color(QPalette::Text), QColor(Qt::black));

    QTreeWidget empty;
    // There is no row 0 to colour, and the reset after it finds nothing to undo; both calls must
    // come back without adding a row.
    highlight_list_row(empty, 0, 3);
    reset_list_cell_colours(empty);
    EXPECT_EQ(empty.topLevelItemCount(), 0);
}
