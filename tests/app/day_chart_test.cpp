// The day chart read back offscreen: its series, points, labels, colour and axis; and drawn.
#include "app/day_chart.h"

#include "support/qt_app.h"

#include <QImage>
#include <QTreeWidget>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <gtest/gtest.h>

namespace {
// Turns pairs of day and amount into the 31 amounts the chart takes, with 0 for the days not
// named. Days count from 1, so {5, 7.25} lands at index 4; a day outside 1 to 31 would fall
// outside the list.
QList<double> days_with(QList<std::pair<int, double>> values) {
    QList<double> days(31, 0.0);
    for (const auto& [day, value] : values)
        days[day - 1] = value;
    return days;
}

// Red pixels of the line in the drawn chart.
int red_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The comparison adds 1 or 0. Pure red (255, 0, 0) counts, while an edge pixel half
            // blended with white, about (255, 128, 128), does not.
            count += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        }
    return count;
}
} // namespace

TEST(DayChart, OneRedSeriesOfThirtyOneLabelledDays) {
    test_application();
    DayChart chart;
    EXPECT_EQ(chart.chart()->series().size(), 1);
    EXPECT_EQ(chart.series()->name(), QStringLiteral("销售金额"));
    EXPECT_EQ(chart.series()->color(), QColor(255, 0, 0));
    QStringList labels;
    for (int day = 1; day <= 31; ++day)
        labels << QString::number(day);
    EXPECT_EQ(chart.day_axis()->categoriesLabels(), labels);
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(chart.day_axis()->endValue(labels[day - 1]), day - 1); // point d - 1 is labelled d
    EXPECT_EQ(chart.value_axis()->tickCount(), 11); // 10 divisions
    EXPECT_EQ(chart.value_axis()->min(), 0);
    // Before any amounts are shown the axis already has a usable range of 0 to 200.
    EXPECT_EQ(chart.value_axis()->max(), 200);

    chart.show_days(days_with({{1, 12.5}, {5, 7.25}, {31, 3}}));
    const QList<QPointF> points = chart.series()->points();
    ASSERT_EQ(points.size(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(points[i].x(), i);
    EXPECT_EQ(points[0].y(), 12.5);
    EXPECT_EQ(points[4].y(), 7.25);
    EXPECT_EQ(points[30].y(), 3);
    EXPECT_EQ(points[1].y(), 0);
    // The highest amount is 12.5, and the axis goes up to the next round step, 15.
    EXPECT_EQ(chart.value_axis()->max(), 15);
}

// A top value already on a step stays there (10 gives 10), and one just above moves up a whole
// step (1000.01 gives 1500). The order of the values does not matter: 2918 with 4612 gives 5000.
// With no values, or none that is noticeably above zero, the maximum is 200.
TEST(DayChart, AxisMaximumHoldsTheTopPointInRoundSteps) {
    const struct {
        QList<double> values;
        double maximum;
    } cases[] = {
        {{12.5, 7.25}, 15}, {{350.5}, 400}, {{0.4}, 10},         {{10}, 10},      {{12}, 15},
        {{}, 200},          {{0, 0}, 200},  {{0.00000005}, 200}, {{-5, -1}, 200}, {{199.99}, 200},
        {{1000.01, 3}, 1500}, {{2918, 4612}, 5000}, {{2918}, 3000}, {{81}, 100}, {{99999}, 100000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(day_chart_maximum(c.values), c.maximum) << c.values.value(0);
}

TEST(DayChart, MonthDaysFillTheListAndTheChart) {
    test_application();
    DayChart chart;
    QTreeWidget* list = make_day_list();
    QStringList amounts(31, QStringLiteral("0"));
    amounts[6] = QStringLiteral("350.5");
    // Text that is no number must be plotted as 0 and must not disturb the other days.
    amounts[29] = QStringLiteral("abc");
    show_month_days(list, &chart, amounts);
    ASSERT_EQ(list->topLevelItemCount(), 31);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(6)->text(1), QStringLiteral("350.5"));
    EXPECT_EQ(list->topLevelItem(30)->text(0), QStringLiteral("31"));
    EXPECT_EQ(chart.series()->at(6).y(), 350.5);
    EXPECT_EQ(chart.series()->at(29).y(), 0);
    EXPECT_EQ(chart.value_axis()->max(), 400);

    // Shown again, the list is replaced, never appended to.
    show_month_days(list, &chart, QStringList(31, QStringLiteral("0")));
    EXPECT_EQ(list->topLevelItemCount(), 31);
    EXPECT_EQ(chart.value_axis()->max(), 200);
    // The list was made without a parent, so the test has to delete it.
    delete list;
}

TEST(DayChart, TheLineIsDrawnInRed) {
    test_application();
    DayChart chart;
    // The widget is never shown, so it needs an explicit size before grab() renders it.
    chart.resize(720, 360);
    chart.show_days(days_with({{3, 120}, {10, 80.5}, {20, 150}, {28, 30}}));
    const QImage drawn = chart.grab().toImage();
    // Saving the picture is optional and has no effect on the checks.
    if (const QByteArray folder = qgetenv("QELMAR_RENDER_DIR"); !folder.isEmpty())
        drawn.save(QString::fromLocal8Bit(folder) + QStringLiteral("/day_chart.png"));
    EXPECT_GT(red_pixels(drawn), 200);
}
