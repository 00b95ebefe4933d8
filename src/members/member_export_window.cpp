#include "members/member_export_window.h"

#include "members/member_export_store.h"
#include "sales/member_store.h"

#include "app/export_file_dialog.h"
#include "app/messages.h"
#include "app/repaint_pacer.h"
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The columns a spreadsheet sums: the price and the balance as amounts, the points as a count.
QList<SheetColumn> member_export_kinds() {
    QList<SheetColumn> kinds;
    for (const QString& name : member_exports::header()) {
        if (name == QStringLiteral("办卡价格") || name == QStringLiteral("卡片余额"))
            kinds << SheetColumn::amount;
        else
            kinds << (name == QStringLiteral("积分") ? SheetColumn::count : SheetColumn::text);
    }
    return kinds;
}
} // namespace

MemberExportWindow::MemberExportWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), count_label_(new QLabel(QStringLiteral("0"))), progress_bar_(new QProgressBar),
      status_label_(new QLabel), member_list_(new QTreeWidget), export_button_(new QPushButton(QStringLiteral("导出"))) {
    setWindowTitle(QStringLiteral("导出会员"));
    member_list_->setHeaderLabels(member_exports::header());
    member_list_->setRootIsDecorated(false);
    member_list_->setUniformRowHeights(true);
    member_list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    progress_bar_->setValue(0);
    export_button_->setAutoDefault(false);
    connect(export_button_, &QPushButton::clicked, this, &MemberExportWindow::export_members);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("资料将以Excel的形式导出至桌面")));
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("共有会员资料")));
    top->addWidget(count_label_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress_bar_, 1);
    bottom->addWidget(status_label_);
    bottom->addWidget(export_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(member_list_, 1);
    layout->addLayout(bottom);
    resize(960, 560);
    show_member_count();
}

bool MemberExportWindow::show_member_count() {
    const auto count = members::count(session_);
    if (!count) {
        show_failure(count.error());
        return false;
    }
    count_label_->setText(QString::number(*count));
    progress_bar_->setMaximum(std::max(*count, 1));
    return true;
}

void MemberExportWindow::set_status(const QString& text) {
    status_label_->setText(text);
    QCoreApplication::processEvents();
}

bool MemberExportWindow::load_members() {
    set_status(QStringLiteral("整理会员资料.."));
    member_list_->clear();
    rows_.clear();
    progress_bar_->setValue(0);
    if (!show_member_count())
        return false;
    set_status(QStringLiteral("加载会员资料.."));
    RepaintPacer pacer;
    const auto loaded = member_exports::list_members(session_, [this, &pacer](const QList<QStringList>& page) {
        QList<QTreeWidgetItem*> items;
        items.reserve(page.size());
        for (const QStringList& row : page)
            items << new QTreeWidgetItem(row);
        member_list_->addTopLevelItems(items);
        rows_ += page;
        progress_bar_->setValue(std::min(int(rows_.size()), progress_bar_->maximum()));
        pacer.page_added();
    });
    if (!loaded)
        show_failure(loaded.error());
    return loaded.has_value();
}

void MemberExportWindow::export_members() {
    export_button_->setEnabled(false);
    // The status names the step in progress: none once the export has ended, however it ended.
    const auto end = qScopeGuard([this] {
        set_status(QString());
        export_button_->setEnabled(true);
    });
    const auto allowed = member_exports::allowed(session_);
    if (!allowed) {
        show_failure(allowed.error());
        return;
    }
    if (!*allowed) {
        show_message(kNoExportRight);
        return;
    }
    if (!load_members())
        return;
    if (const QString missing = spreadsheet_missing_message(); !missing.isEmpty()) {
        show_message(missing);
        return;
    }
    const QString chosen = ask_export_path(this, QStringLiteral("会员信息"), spreadsheet_or_csv_filters());
    if (chosen.isEmpty())
        return;
    set_status(QStringLiteral("置excel表头"));
    set_status(QStringLiteral("正在导出中.."));
    const auto written = write_spreadsheet(chosen, member_exports::header(), rows_, member_export_kinds());
    if (!written) {
        show_failure(written.error());
        return;
    }
    progress_bar_->setValue(progress_bar_->maximum());
    show_message(kExportDoneMessage);
    // The file is there whatever the log line does; a line that fails is told, not dropped silently.
    if (const auto logged = member_exports::log(session_); !logged)
        show_failure(logged.error());
    open_exported_file(*written);
}
