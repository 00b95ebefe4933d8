/*
 * Shows one month's totals per staff member and turns them into commission on request. A query
 * button runs run_query, which fetches the amounts, sums them with staff_totals and fills the
 * list. Calculating makes no new request: it goes over the rows already listed and rewrites their
 * cells. Each row therefore carries its raw total as item data, apart from the displayed text, so
 * that changed task or ratio values can be applied again and again.
 */
#include "staff/commission_window.h"

#include "app/field_checks.h"
#include "app/list_export.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "platform/help_link.h"
#include "staff/commission.h"
#include "staff/commission_store.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// calculate_commission writes to columns 1 to 3 by number, so a change of order here must be made
// there too.
const QStringList kColumns{QStringLiteral("员工姓名"), QStringLiteral("提成金额"), QStringLiteral("提成比例"),
                           QStringLiteral("计算结果")};
constexpr int kAmountColumn = 1;
// A role of its own is needed because setText replaces the displayed amount in the same column.
constexpr int kRawTotalRole = Qt::UserRole; // the query's total, kept through calculations
} // namespace

CommissionWindow::CommissionWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), month_box_(new QDateEdit(QDate::currentDate())), task_box_(new QLineEdit),
      ratio_box_(new QLineEdit), card_sales_button_(new QPushButton(QStringLiteral("会员办卡提成"))),
      service_button_(new QPushButton(QStringLiteral("服务项目提成"))),
      calculate_button_(new QPushButton(QStringLiteral("计算提成"))), export_button_(new QPushButton(QStringLiteral("导出"))),
      commission_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("提成管理"));
    resize(720, 540);
    // The box still holds a full date, starting with today; the day is merely not displayed.
    month_box_->setDisplayFormat(QStringLiteral("yyyy年M月"));
    month_box_->setCalendarPopup(true);
    month_box_->setMinimumWidth(120);
    task_box_->setMaximumWidth(120);
    ratio_box_->setMaximumWidth(120);
    task_box_->setPlaceholderText(QStringLiteral("0"));
    ratio_box_->setPlaceholderText(QStringLiteral("例如 10"));
    commission_list_->setColumnCount(int(kColumns.size()));
    commission_list_->setHeaderLabels(kColumns);
    commission_list_->setRootIsDecorated(false);
    commission_list_->setColumnWidth(0, 160);
    commission_list_->setColumnWidth(1, 160);
    commission_list_->setColumnWidth(2, 120);
    auto* help_button = new QPushButton(QStringLiteral("帮助视频"));
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    // Keeps Enter in the task or ratio box from pressing one of the buttons, such as a query that
    // would clear the list.
    for (QPushButton* button :
         {card_sales_button_, service_button_, calculate_button_, export_button_, help_button, close_button})
        button->setAutoDefault(false);
    auto* hint = new QLabel(kCommissionHint);
    hint->setWordWrap(true);

    auto* query_row = new QHBoxLayout;
    query_row->addWidget(new QLabel(QStringLiteral("统计月份：")));
    query_row->addWidget(month_box_);
    query_row->addWidget(card_sales_button_);
    query_row->addWidget(service_button_);
    query_row->addStretch(1);
    auto* calculation_row = new QHBoxLayout;
    calculation_row->addWidget(new QLabel(QStringLiteral("任务金额：")));
    calculation_row->addWidget(task_box_);
    calculation_row->addWidget(new QLabel(QStringLiteral("提成比例(%)：")));
    calculation_row->addWidget(ratio_box_);
    calculation_row->addWidget(calculate_button_);
    calculation_row->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(help_button);
    bar->addStretch(1);
    bar->addWidget(export_button_);
    bar->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(query_row);
    layout->addLayout(calculation_row);
    layout->addWidget(commission_list_, 1);
    layout->addLayout(bar);

    connect(card_sales_button_, &QPushButton::clicked, this, &CommissionWindow::query_card_sales_commission);
    connect(service_button_, &QPushButton::clicked, this, &CommissionWindow::query_service_commission);
    connect(calculate_button_, &QPushButton::clicked, this, &CommissionWindow::calculate_commission);
    connect(export_button_, &QPushButton::clicked, this, &CommissionWindow::export_commission_list);
    connect(help_button, &QPushButton::clicked, this, &CommissionWindow::open_commission_help_video);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers the buttons that work on the list; help and close stay usable throughout.
void CommissionWindow::set_buttons_enabled(bool enabled) {
    for (QPushButton* button : {card_sales_button_, service_button_, calculate_button_, export_button_})
        button->setEnabled(enabled);
}

// `Query` is any callable that takes the session and a month text and returns a Result with a list
// of StaffAmount. The template is defined in this source file, so it can be used only by the
// methods here.
template <typename Query> void CommissionWindow::run_query(Query amounts) {
    set_buttons_enabled(false);
    // Cleared before the request, so a failed query leaves an empty list and not the rows of an
    // earlier month under the newly chosen one.
    commission_list_->clear();
    const auto found = amounts(session_, month_text(month_box_->date()));
    if (!found)
        show_failure(found.error());
    else
        for (const StaffTotal& total : staff_totals(*found)) {
            // Only the first two cells are filled; ratio and result stay blank until
            // calculate_commission runs.
            auto* row = new QTreeWidgetItem(QStringList{total.name, total.total});
            row->setData(kAmountColumn, kRawTotalRole, total.total);
            commission_list_->addTopLevelItem(row);
        }
    // Reached after a failure as well, as the error branch does not return.
    set_buttons_enabled(true);
}

void CommissionWindow::query_card_sales_commission() { run_query(commissions::card_sales_amounts); }

void CommissionWindow::query_service_commission() { run_query(commissions::service_amounts); }

// Starts from the stored total each time. With a total of 5000 and a task of 3000 the amount cell
// shows 2000, and a second click shows 2000 again; reading the cell back would give -1000.
void CommissionWindow::calculate_commission() {
    const QString ratio = ratio_box_->text();
    // Only the ratio is required. An empty task box counts as 0, so the whole total then earns
    // commission. With no rows listed, the loop does nothing.
    if (refuse_empty(ratio_box_, QStringLiteral("请输入提成比例！")))
        return;
    for (int index = 0; index < commission_list_->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = commission_list_->topLevelItem(index);
        const CommissionCells cells =
            commission_cells(row->data(kAmountColumn, kRawTotalRole).toString(), task_box_->text(), ratio);
        row->setText(1, cells.amount);
        row->setText(2, cells.ratio);
        row->setText(3, cells.commission);
    }
}

void CommissionWindow::export_commission_list() {
    set_buttons_enabled(false);
    // The headings passed are the ones the list itself was built with, so they fit its columns.
    export_report_list(this, *commission_list_, QStringLiteral("提成管理"), kColumns, MessageKind::Message);
    set_buttons_enabled(true);
}

void CommissionWindow::open_commission_help_video() { open_help_link(QStringLiteral("help/commission_video")); }

// The window keeps a reference to the session, which must outlive it; exec() blocks until closing,
// so a caller's session stays in place meanwhile.
void open_commission_window(StoreSession& session, QWidget* parent) {
    CommissionWindow window(session, parent);
    window.exec();
}
