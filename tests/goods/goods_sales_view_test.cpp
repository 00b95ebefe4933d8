// The goods takings of a month by day against the real qelmar-server.
#include "app/day_chart.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "goods/goods_sales_view.h"

#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTreeWidget>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <gtest/gtest.h>

namespace {
// Loads one month of goods takings from the server into a day list and a chart, and checks both
// against a few seeded day lines. The fixture builds the view first and opens the store in SetUp,
// so each test decides when to load, by the query button or by a direct call. List and chart count
// from 0, which puts day 5 at index 4. The view's signal switches a section button off and on
// around a load, and the tests follow it through that button.
const QString kDayLines = QStringLiteral("账目数据");
const QStringList kFields{"日期", "商品销售", "现金金额", "授权账号", "授权门店"};

// Reads the amount column from top to bottom. The length counts too: comparing with 31 entries
// also proves that the list has a row for every day of the month.
QStringList day_amounts(const QTreeWidget* list) {
    QStringList amounts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        amounts << list->topLevelItem(i)->text(1);
    return amounts;
}

class GoodsSales : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_test_store(server));
        // Two lines belong to the month asked for; each of the other three differs in one thing,
        // the store, the account or the month. Their amounts of 999 and 40 would show up at once
        // if that condition were dropped. The first line also holds 1 as 现金金额, which must not be
        // added to its 350.5.
        for (const QStringList& line : QList<QStringList>{{"2016年12月5日", "350.5", "1", "acct1", "总店"},
                                                          {"2016年12月6日", "12", "", "acct1", "总店"},
                                                          {"2016年12月7日", "999", "", "acct1", "别店"},
                                                          {"2016年12月8日", "999", "", "acct2", "总店"},
                                                          {"2016年11月5日", "40", "", "acct1", "总店"}})
            ASSERT_TRUE(server.insert_row(kDayLines, kFields, line));
        // The section buttons follow the view's signal.
        QObject::connect(&view, &GoodsSalesView::sections_enabled, &section_button, &QPushButton::setEnabled);
    }
    // Runs before the members are destroyed, so the link is closed while the server object still
    // exists.
    void TearDown() override { disconnect_server(); }

    QApplication& application = test_application(); // before the widgets below
    TestServer server;
    MessageRecorder recorder;
    // Built before SetUp opens the store, so its constructor can't count on an open session.
    GoodsSalesView view{program_session()};
    QPushButton section_button{QStringLiteral("商品列表")};
};
} // namespace

TEST_F(GoodsSales, MonthOfGoodsTakingsByDay) {
    view.year_box()->setEditText(QStringLiteral("2016年"));
    view.month_box()->setEditText(QStringLiteral("12月"));
    view.query_button()->click();
    // December has 31 days, and days without a line are shown as 0 instead of being left out.
    QStringList expected(31, QStringLiteral("0"));
    expected[4] = QStringLiteral("350.5");
    expected[5] = QStringLiteral("12");
    EXPECT_EQ(day_amounts(view.day_list()), expected);
    EXPECT_EQ(view.day_list()->topLevelItem(30)->text(0), QStringLiteral("31"));
    EXPECT_EQ(view.chart()->series()->at(4).y(), 350.5);
    EXPECT_EQ(view.chart()->series()->at(5).y(), 12);
    EXPECT_EQ(view.chart()->series()->count(), 31);
    // The highest day, 350.5, gets an axis up to 400; a month without takings gets 200, as the
    // next test shows.
    EXPECT_EQ(view.chart()->value_axis()->max(), 400);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(GoodsSales, MonthTextOfAnotherFormFindsNothing) {
    // Each pair breaks the form in one place: no 年, no 月, or a month with a leading zero. All of
    // them mean the seeded December to a human reader, yet its takings must not appear.
    for (const auto& [year, month] : QList<std::pair<QString, QString>>{{"2016", "12月"}, {"2016年", "12"}, {"2016年", "012月"}}) {
        view.year_box()->setEditText(year);
        view.month_box()->setEditText(month);
        view.query_button()->click();
        EXPECT_EQ(day_amounts(view.day_list()), QStringList(31, QStringLiteral("0"))) << (year + month).toStdString();
        EXPECT_EQ(view.chart()->value_axis()->max(), 200);
    }
}

TEST_F(GoodsSales, TheBoxesOpenOnTheCurrentMonthAndEmptyOnesTakeIt) {
    const QDate today = QDate::currentDate();
    // M and d write no leading zeros, the form of the seeded dates such as 2016年12月5日. The view
    // exists already, so only a later load can find this line.
    ASSERT_TRUE(server.insert_row(kDayLines, kFields, {today.toString(QStringLiteral("yyyy年M月d日")), "77", "", "acct1", "总店"}));
    EXPECT_EQ(view.year_box()->currentText(), QStringLiteral("%1年").arg(today.year()));
    EXPECT_EQ(view.month_box()->currentText(), QStringLiteral("%1月").arg(today.month()));
    view.year_box()->setEditText(QString());
    view.month_box()->setEditText(QString());
    // Called directly with both boxes empty: the load has to fill in the current year and month
    // itself before it asks the server.
    view.show_goods_sales_by_day();
    EXPECT_EQ(view.year_box()->currentText(), QStringLiteral("%1年").arg(today.year()));
    EXPECT_EQ(view.month_box()->currentText(), QStringLiteral("%1月").arg(today.month()));
    EXPECT_EQ(day_amounts(view.day_list()).value(today.day() - 1), QStringLiteral("77"));

    // A box that holds a text keeps it.
    view.month_box()->setEditText(QStringLiteral("12月"));
    // Only the year is emptied, so only the year may be filled in again.
    view.year_box()->setEditText(QString());
    view.show_goods_sales_by_day();
    EXPECT_EQ(view.month_box()->currentText(), QStringLiteral("12月"));
}

TEST_F(GoodsSales, SectionButtonsAreOffWhileItLoads) {
    QList<bool> states;
    // Connected next to the fixture's button, it keeps the order of the signals: a load gives
    // exactly one false and then one true.
    QObject::connect(&view, &GoodsSalesView::sections_enabled, [&](bool enabled) { states << enabled; });
    view.year_box()->setEditText(QStringLiteral("2016年"));
    view.month_box()->setEditText(QStringLiteral("12月"));
    view.query_button()->click();
    EXPECT_EQ(states, (QList<bool>{false, true}));
    EXPECT_TRUE(section_button.isEnabled());

    // A failed load: the button is off while its message shows, the list empty, the chart kept.
    server.stop();
    // This recorder looks at the button at the moment a message shows. Checking after the click
    // would be too late, as the button is on again by then.
    MessageRecorder watching([&] { return &section_button; });
    view.query_button()->click();
    EXPECT_EQ(watching.messages, QStringList{kConnectFailedMessage});
    EXPECT_EQ(watching.enabled_while_shown, QList<bool>{false});
    EXPECT_TRUE(section_button.isEnabled());
    EXPECT_TRUE(view.query_button()->isEnabled());
    EXPECT_EQ(view.day_list()->topLevelItemCount(), 0);
    // Still 400 from the first load; a chart redrawn without takings would stand at 200.
    EXPECT_EQ(view.chart()->value_axis()->max(), 400);
}

TEST_F(GoodsSales, ViewRenders) {
    view.year_box()->setEditText(QStringLiteral("2016年"));
    view.month_box()->setEditText(QStringLiteral("12月"));
    view.query_button()->click();
    view.resize(1000, 500);
    view.show();
    const QImage drawn = view.grab().toImage();
    EXPECT_FALSE(drawn.isNull());
    // The picture is saved only when the variable names a folder; otherwise the test just proves
    // that the view can be drawn.
    if (const QByteArray folder = qgetenv("QELMAR_RENDER_DIR"); !folder.isEmpty())
        drawn.save(QString::fromLocal8Bit(folder) + QStringLiteral("/goods_sales_view.png"));
}
