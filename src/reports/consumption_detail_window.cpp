/*
 * Shows one member card's consumption lines in a modal dialog and exports them to a workbook. The
 * constructor builds the widgets, connects the buttons and then loads the list once. Loading takes
 * its rows from consumption::records, and both the list and the export take their columns from
 * kConsumptionFields, so the order of that list fixes what each column shows.
 */
#include "reports/consumption_detail_window.h"

#include "app/list_export.h"
#include "app/messages.h"
#include "reports/consumption_store.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ConsumptionDetailWindow::ConsumptionDetailWindow(StoreSession& session, const QString& card_number, QWidget* parent)
    : QDialog(parent), session_(session), card_number_(card_number), record_list_(new QTreeWidget),
      export_button_(new QPushButton(QStringLiteral("导出"))) {
    setWindowTitle(QStringLiteral("消费明细"));
    resize(960, 520);
    record_list_->setColumnCount(int(kConsumptionFields.size()));
    record_list_->setHeaderLabels(kConsumptionFields);
    record_list_->setRootIsDecorated(false);
    record_list_->setUniformRowHeights(true);
    // Header clicks are off, so the rows keep the order in which the store delivered them.
    record_list_->header()->setSectionsClickable(false);
    // Widths are given for the first seven columns; the eighth, the operator, takes the remaining
    // width because a tree view stretches its last section.
    for (const auto& [column, width] : {std::pair{0, 110}, {1, 190}, {2, 150}, {3, 80}, {4, 150}, {5, 80}, {6, 70}})
        record_list_->setColumnWidth(column, width);
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    // Dialog buttons are auto-default unless told otherwise, and Enter would then press one of
    // them.
    for (QPushButton* button : {export_button_, close_button})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("卡号：") + card_number_));
    bar->addStretch(1);
    bar->addWidget(export_button_);
    bar->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(record_list_, 1);

    connect(export_button_, &QPushButton::clicked, this, &ConsumptionDetailWindow::export_consumption_details);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    load_consumption_records();
}

void ConsumptionDetailWindow::load_consumption_records() {
    // Cleared before reading, so after a failed read the list is empty instead of showing earlier
    // rows.
    record_list_->clear();
    const auto lines = consumption::records(session_, card_number_);
    if (!lines) {
        show_failure(lines.error());
        return;
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(lines->size());
    for (const QStringList& line : *lines)
        rows << new QTreeWidgetItem(line);
    record_list_->addTopLevelItems(rows);
}

void ConsumptionDetailWindow::export_consumption_details() {
    // Off during the export, so a second click cannot start another one.
    export_button_->setEnabled(false);
    export_report_list(this, *record_list_, QStringLiteral("消费明细"), kConsumptionFields, MessageKind::Message);
    export_button_->setEnabled(true);
}

void open_consumption_details(StoreSession& session, const QString& card_number, QWidget* parent) {
    // The window lives on the stack and exec blocks until it is closed, so the session reference
    // it holds only has to last for this call.
    ConsumptionDetailWindow window(session, card_number, parent);
    window.exec();
}
