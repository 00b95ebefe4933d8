#include "sms/member_card_list_window.h"

#include "app/messages.h"
#include "app/offline_guard.h"
#include "app/repaint_pacer.h"
#include "app/report_list_sort.h"
#include "data/store_session.h"
#include "sms/member_care_store.h"

#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QStringList kColumns{QStringLiteral("卡号"),     QStringLiteral("客户姓名"), QStringLiteral("客户手机号"),
                           QStringLiteral("卡类型"),   QStringLiteral("到期日期"), QStringLiteral("状态"),
                           QStringLiteral("卡片余额")};
constexpr int kExpiryColumn = 4;
constexpr int kBalanceColumn = 6;
constexpr int kPagePauseMs = 50;
} // namespace

MemberCardListWindow::MemberCardListWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), sort_option_(new QComboBox), text_box_(new QLineEdit),
      load_button_(new QPushButton(QStringLiteral("查询"))), card_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("会员卡列表"));
    resize(860, 520);
    sort_option_->addItems({kSortByExpiry, kSortByBalance});
    card_list_->setColumnCount(int(kColumns.size()));
    card_list_->setHeaderLabels(kColumns);
    card_list_->setRootIsDecorated(false);
    card_list_->setUniformRowHeights(true);
    for (const auto& [column, width] : {std::pair{0, 120}, {1, 110}, {2, 130}, {3, 100}, {4, 140}, {5, 70}})
        card_list_->setColumnWidth(column, width);
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    for (QPushButton* button : {load_button_, close_button})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(sort_option_);
    bar->addWidget(load_button_);
    bar->addWidget(text_box_, 1);
    bar->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(card_list_, 1);

    connect(load_button_, &QPushButton::clicked, this, &MemberCardListWindow::load_card_list);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
}

Result<void> MemberCardListWindow::fill_card_list() {
    RepaintPacer pacer(card_list_);
    return member_care::list_unexpired_cards(session_, QDate::currentDate(), [this, &pacer](const CareRows& rows) {
        QList<QTreeWidgetItem*> items;
        for (const QStringList& row : rows)
            items << new QTreeWidgetItem(row);
        card_list_->addTopLevelItems(items);
        pacer.page_added();
        // A short pause between pages spares the server; the window keeps answering meanwhile.
        QEventLoop pause;
        QTimer::singleShot(kPagePauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    });
}

void MemberCardListWindow::load_card_list() {
    if (session_.offline) {
        show_tip(kOfflineOperationRefused);
        return;
    }
    load_button_->setEnabled(false);
    card_list_->clear();
    const auto listed = fill_card_list();
    load_button_->setEnabled(true);
    if (!listed) {
        show_failure(listed.error());
        return;
    }
    if (card_list_->topLevelItemCount() > 0) {
        if (sort_option_->currentText() == kSortByExpiry)
            report_list_sort(*card_list_, kExpiryColumn, true, false, sort_type::date_time);
        else
            report_list_sort(*card_list_, kBalanceColumn, true, false, sort_type::decimal);
    }
    text_box_->clear();
}

void open_member_card_list_window(StoreSession& session, QWidget* parent) {
    MemberCardListWindow window(session, parent);
    window.exec();
}
