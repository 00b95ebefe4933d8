#pragma once
// The goods takings of a month, day by day: a list of the 31 days and their chart. A section of the
// goods window (its "统计" tab); while it loads, the window's five section buttons are off, which the
// view tells through sections_enabled.
#include <QWidget>

class DayChart;
class QComboBox;
class QPushButton;
class QTreeWidget;
struct StoreSession;

class GoodsSalesView : public QWidget {
    Q_OBJECT
public:
    explicit GoodsSalesView(StoreSession& session, QWidget* parent = nullptr);

    void show_goods_sales_by_day();

    // Editable; their texts are used as typed ("2016年", "12月").
    QComboBox* year_box() const { return year_box_; }
    QComboBox* month_box() const { return month_box_; }
    QPushButton* query_button() const { return query_button_; }
    QTreeWidget* day_list() const { return day_list_; }
    DayChart* chart() const { return chart_; }

signals:
    // false when a load starts, true when it ends (every way out).
    void sections_enabled(bool enabled);

private:
    void load_month();

    StoreSession& session_;
    QComboBox* year_box_;
    QComboBox* month_box_;
    QPushButton* query_button_;
    QTreeWidget* day_list_;
    DayChart* chart_;
};
