#include "goods/goods_sales_view.h"

#include "app/day_chart.h"
#include "app/messages.h"
#include "core/day_totals.h"
#include "goods/goods_sales_store.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kYearsListed = 10;

// An editable list of the items that opens on the item at `current` (this year, this month).
QComboBox* make_editable_box(const QStringList& items, int current) {
    auto* box = new QComboBox;
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

QStringList recent_years() {
    QStringList years;
    const int now = QDate::currentDate().year();
    for (int year = now; year > now - kYearsListed; --year)
        years << QStringLiteral("%1年").arg(year);
    return years;
}

QStringList months() {
    QStringList texts;
    for (int month = 1; month <= 12; ++month)
        texts << QStringLiteral("%1月").arg(month);
    return texts;
}

void set_if_empty(QComboBox* box, const QString& text) {
    if (box->currentText().isEmpty())
        box->setEditText(text);
}
} // namespace

GoodsSalesView::GoodsSalesView(StoreSession& session, QWidget* parent)
    : QWidget(parent), session_(session), year_box_(make_editable_box(recent_years(), 0)),
      month_box_(make_editable_box(months(), QDate::currentDate().month() - 1)), query_button_(new QPushButton(QStringLiteral("查询"))),
      day_list_(make_day_list()), chart_(new DayChart) {
    query_button_->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("年份：")));
    top->addWidget(year_box_);
    top->addWidget(new QLabel(QStringLiteral("月份：")));
    top->addWidget(month_box_);
    top->addWidget(query_button_);
    top->addStretch();
    auto* body = new QHBoxLayout;
    day_list_->setMaximumWidth(200);
    body->addWidget(day_list_);
    body->addWidget(chart_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    connect(query_button_, &QPushButton::clicked, this, &GoodsSalesView::show_goods_sales_by_day);
}

void GoodsSalesView::show_goods_sales_by_day() {
    query_button_->setEnabled(false);
    emit sections_enabled(false);
    load_month();
    query_button_->setEnabled(true);
    emit sections_enabled(true);
}

// A failure leaves the list empty and the chart as it was.
void GoodsSalesView::load_month() {
    const QDate today = QDate::currentDate();
    set_if_empty(year_box_, QStringLiteral("%1年").arg(today.year()));
    set_if_empty(month_box_, QStringLiteral("%1月").arg(today.month()));
    day_list_->clear();
    const QString month = year_box_->currentText() + month_box_->currentText();
    const auto days = goods_sales::by_day(session_, month);
    if (!days) {
        show_failure(days.error());
        return;
    }
    show_month_days(day_list_, chart_, month_day_amounts(month, *days, SameDay::first));
}
