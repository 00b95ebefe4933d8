#pragma once
// The line chart of a month's 31 days, shared by the month takings, the merchant month and the goods
// takings: one series "销售金额" in red (colour value 255), points 0 to 30 labelled "1" to "31", a value
// axis from 0 with 10 divisions.
#include <QList>
#include <QtCharts/QChartView>

class QCategoryAxis;
class QLineSeries;
class QTreeWidget;
class QValueAxis;

class DayChart : public QChartView {
    Q_OBJECT
public:
    explicit DayChart(QWidget* parent = nullptr);

    // Point d - 1 gets the value of day d; the axis grows to hold the largest.
    void show_days(const QList<double>& values);

    QLineSeries* series() const { return series_; }
    QCategoryAxis* day_axis() const { return day_axis_; }
    QValueAxis* value_axis() const { return value_axis_; }

private:
    QLineSeries* series_;
    QCategoryAxis* day_axis_;
    QValueAxis* value_axis_;
};

// The top of the value axis: ten round steps (1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten, at
// least 1) that reach the largest value, so the top point stays on the chart and every tick reads as a
// round number (12.5 -> 15, 2918 -> 3000); 200 when no value is above 0.0000001.
double day_chart_maximum(const QList<double>& values);

// A month's day list: two columns, 0 the day number, 1 its amount.
QTreeWidget* make_day_list();
// Fills the day list with the 31 rows ("1" … "31", the day's amount text) and the chart with the same
// amounts as numbers.
void show_month_days(QTreeWidget* day_list, DayChart* chart, const QStringList& day_amounts);
