/*
 * Shows the operation log of the chosen day, marks the lines that match a search and opens a
 * line's cells in a detail dialog. Opening, a date change, the query button and the menu's refresh
 * all end in load_day, which replaces the list's content. Search and header sorting work only on
 * the rows already in the list and read nothing again. The column order in kColumns is shared by
 * the list, the search and the detail dialog.
 */
#include "reports/operation_log_window.h"

#include "app/field_checks.h"
#include "app/list_highlight.h"
#include "app/messages.h"
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "reports/operation_log_store.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// fill_list writes its cells in this order, and the detail dialog labels its fields from it, so a
// change here must be made there too.
const QStringList kColumns{QStringLiteral("时间"), QStringLiteral("行为"), QStringLiteral("金额"),
                           QStringLiteral("操作员"), QStringLiteral("类型")};
constexpr int kActionColumn = 1;
} // namespace

// The date box already holds today before dateChanged is connected, so opening the window loads
// the day just once, by the call at the end.
OperationLogWindow::OperationLogWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), date_box_(new QDateEdit(QDate::currentDate())),
      query_button_(new QPushButton(QStringLiteral("查询"))), search_box_(new QLineEdit),
      search_button_(new QPushButton(QStringLiteral("搜索"))), log_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("操作日志"));
    resize(820, 520);
    date_box_->setCalendarPopup(true);
    date_box_->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    search_box_->setPlaceholderText(QStringLiteral("行为包含的文字"));
    log_list_->setColumnCount(int(kColumns.size()));
    log_list_->setHeaderLabels(kColumns);
    log_list_->setRootIsDecorated(false);
    log_list_->setUniformRowHeights(true);
    // sectionClicked is emitted only for clickable sections. The tree's own sorting is not turned
    // on, so sort_by_header decides which columns react.
    log_list_->header()->setSectionsClickable(true);
    log_list_->setColumnWidth(0, 190);
    log_list_->setColumnWidth(1, 300);
    log_list_->setColumnWidth(2, 80);
    log_list_->setColumnWidth(3, 90);
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    // Without this, Enter in the search box would press one of the dialog's buttons.
    for (QPushButton* button : {query_button_, search_button_, close_button})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("日期：")));
    bar->addWidget(date_box_);
    bar->addWidget(query_button_);
    bar->addSpacing(24);
    bar->addWidget(search_box_, 1);
    bar->addWidget(search_button_);
    bar->addSpacing(24);
    bar->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(log_list_, 1);

    connect(query_button_, &QPushButton::clicked, this, &OperationLogWindow::load_log_by_query);
    connect(search_button_, &QPushButton::clicked, this, &OperationLogWindow::search_log);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of the date loads at once, without the query button.
    connect(date_box_, &QDateEdit::dateChanged, this, &OperationLogWindow::load_log_for_day);
    connect(log_list_->header(), &QHeaderView::sectionClicked, this, &OperationLogWindow::sort_by_header);
    connect(log_list_, &QTreeWidget::itemActivated, this, &OperationLogWindow::open_detail);
    make_log_menu();
    load_log_for_day();
}

void OperationLogWindow::load_log_by_query() {
    // Off while the day is read, so a second click cannot start the same query again.
    query_button_->setEnabled(false);
    // Online the lines stay as the server sent them; offline the second argument is true and they
    // are sorted newest first.
    load_day(DayLogAsk::Query, session_.offline);
    query_button_->setEnabled(true);
}

void OperationLogWindow::load_log_for_day() { load_day(DayLogAsk::DayChosen, true); }

void OperationLogWindow::load_day(DayLogAsk ask, bool newest_first) {
    // The marks of the last search belong to the old rows, so they are reset while those rows are
    // still in the list.
    reset_list_cell_colours(*log_list_);
    log_list_->clear();
    // The list is already empty here, so after a failure it does not show another day's lines
    // under the new date.
    const auto lines = operation_log::read_day(session_, ask, date_text(date_box_->date()));
    if (!lines) {
        show_failure(lines.error());
        return;
    }
    fill_list(*lines);
    // Column 0 is compared as date and time. Compared as text, "2024年3月10日" would come before
    // "2024年3月5日", since 1 sorts before 5.
    if (newest_first && log_list_->topLevelItemCount() > 0)
        report_list_sort(*log_list_, 0, false, false, sort_type::date_time);
}

void OperationLogWindow::fill_list(const QList<LogLine>& lines) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(lines.size());
    for (const LogLine& line : lines)
        rows << new QTreeWidgetItem(QStringList{line.time, line.action, line.amount, line.operator_name, line.type});
    // The rows are built first and handed over in one call; from then on the list owns them.
    log_list_->addTopLevelItems(rows);
}

void OperationLogWindow::search_log() {
    const QString text = search_box_->text();
    // An empty search stops here, before the old marks are reset. Every text contains the empty
    // text, so it would otherwise mark all the rows.
    if (refuse_empty(search_box_, QStringLiteral("请输入查询条件！")))
        return;
    reset_list_cell_colours(*log_list_);
    search_button_->setEnabled(false);
    // A row is marked when its action holds the text anywhere, in the same letter case: 充值 marks a
    // row with 会员充值. Rows are neither hidden nor moved.
    for (int row = 0; row < log_list_->topLevelItemCount(); ++row)
        if (log_list_->topLevelItem(row)->text(kActionColumn).contains(text, Qt::CaseSensitive))
            highlight_list_row(*log_list_, row, int(kColumns.size()));
    search_button_->setEnabled(true);
}

// The operator and type columns sort as text, ascending.
void OperationLogWindow::sort_by_header(int column) {
    // Clicks on the time, action and amount headers leave the order as it is.
    if ((column == 3 || column == 4) && log_list_->topLevelItemCount() > 0)
        report_list_sort(*log_list_, column);
}

void OperationLogWindow::make_log_menu() {
    log_menu_ = new QMenu(this);
    log_menu_->setObjectName(QStringLiteral("操作日志菜单"));
    detail_action_ = log_menu_->addAction(QStringLiteral("查看详情"), this, [this] {
        // The list may have no current row, for instance when the day has no lines.
        if (QTreeWidgetItem* row = log_list_->currentItem())
            open_detail(row);
    });
    // Refresh takes the query button's path, so online it also brings back the server's order
    // after a header sort.
    log_menu_->addAction(QStringLiteral("刷新"), this, &OperationLogWindow::load_log_by_query);
    // customContextMenuRequested is emitted only under this policy.
    log_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_list_, &QWidget::customContextMenuRequested, this, &OperationLogWindow::show_log_menu);
}

void OperationLogWindow::show_log_menu(const QPoint& position) {
    detail_action_->setEnabled(log_list_->currentItem() != nullptr);
    // The position is relative to the list's viewport and must be turned into screen coordinates
    // for the popup.
    log_menu_->popup(log_list_->viewport()->mapToGlobal(position));
}

// The cells are copied as texts, so the detail dialog keeps no pointer to the row.
void OperationLogWindow::open_detail(QTreeWidgetItem* row) {
    QStringList cells;
    for (int column = 0; column < kColumns.size(); ++column)
        cells << row->text(column);
    OperationLogDetailWindow(cells, this).exec();
}

OperationLogDetailWindow::OperationLogDetailWindow(const QStringList& cells, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("操作日志详情"));
    setMinimumWidth(420);
    auto* form = new QFormLayout;
    for (int i = 0; i < kColumns.size(); ++i) {
        // value() gives an empty text for a cell that is not there, so a shorter list still fills
        // the form.
        auto* field = new QLineEdit(cells.value(i));
        field->setReadOnly(true);
        // Shows a long text from its beginning, as the cursor would otherwise stand at its end.
        field->setCursorPosition(0);
        form->addRow(kColumns[i] + QStringLiteral("："), field);
        fields_ << field;
    }
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    connect(close_button, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(close_button, 0, Qt::AlignRight);
}

void open_operation_log_window(StoreSession& session, QWidget* parent) {
    OperationLogWindow window(session, parent);
    window.exec();
}
