/*
 * Draws a month's amounts as a line over 31 fixed day points and fits the value axis to them. The
 * constructor builds the series and both axes once and shows a month of zeros; later data comes
 * through show_days, which replaces the points and the axis range together. show_month_days feeds
 * a list widget and a chart from the same texts, so the two agree.
 */
#include "app/day_chart.h"

#include "core/number_text.h"

#include <QTreeWidget>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kDays = 31;
constexpr int kDivisions = 10;
constexpr double kEmptyMaximum = 200;
constexpr double kZero = 0.0000001;
} // namespace

DayChart::DayChart(QWidget* parent)
    : QChartView(parent), series_(new QLineSeries), day_axis_(new QCategoryAxis), value_axis_(new QValueAxis) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    series_->setName(QStringLiteral("销售金额"));
    // Colour value 255 is pure red in the Windows colour encoding.
    series_->setColor(QColor(255, 0, 0));
    series_->setPointsVisible(true);
    chart->addSeries(series_);
    // Each label stands on its point, whole: the axis would cut "10" … "31" to "…" well before they
    // touch (it allows each label its share of the axis less a wide padding).
    day_axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    day_axis_->setTruncateLabels(false);
    for (int day = 1; day <= kDays; ++day)
        day_axis_->append(QString::number(day), day - 1);
    day_axis_->setRange(0, kDays - 1);
    // A series can be attached only to an axis its chart already holds, so addSeries and addAxis
    // come before each attachAxis.
    chart->addAxis(day_axis_, Qt::AlignBottom);
    series_->attachAxis(day_axis_);
    value_axis_->setRange(0, kEmptyMaximum);
    // Ticks count both ends, so 10 divisions take 11 ticks: 0, 20, 40 … 200 on the empty chart.
    value_axis_->setTickCount(kDivisions + 1);
    value_axis_->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(value_axis_, Qt::AlignLeft);
    series_->attachAxis(value_axis_);
    setChart(chart);
    setMinimumSize(640, 300);
    setRenderHint(QPainter::Antialiasing);
    show_days(QList<double>(kDays, 0.0));
}

void DayChart::show_days(const QList<double>& values) {
    QList<QPointF> points;
    // value() gives 0 past the end, so a shorter list is filled up with zeros. Entries after the
    // 31st are not drawn but still count towards the axis maximum.
    for (int day = 0; day < kDays; ++day)
        points << QPointF(day, values.value(day));
    series_->replace(points);
    value_axis_->setRange(0, day_chart_maximum(values));
}

double day_chart_maximum(const QList<double>& values) {
    const double largest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    if (largest <= kZero)
        return kEmptyMaximum;
    // The step is at least 1, so a largest value of 0.5 still gives an axis up to 10. For 2918 the
    // least step is 291.8 and the power 100; 2.5 × 100 falls short, 3 × 100 reaches it, and the
    // top is 3000.
    const double least_step = std::max(largest / kDivisions, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(least_step)));
    for (const double multiple : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
        if (multiple * power >= least_step - kZero)
            return multiple * power * kDivisions;
    // Reached when even 8 times the power is too small: 950 needs a step of 95, the power is 10,
    // 80 falls short, so the top is 1000.
    return 10 * power * kDivisions;
}

QTreeWidget* make_day_list() {
    auto* list = new QTreeWidget;
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("金额")});
    list->setRootIsDecorated(false);
    return list;
}

void show_month_days(QTreeWidget* day_list, DayChart* chart, const QStringList& day_amounts) {
    day_list->clear();
    QList<double> values;
    for (qsizetype day = 0; day < day_amounts.size(); ++day) {
        day_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(day + 1), day_amounts[day]}));
        values << text_to_number(day_amounts[day]);
    }
    chart->show_days(values);
}
