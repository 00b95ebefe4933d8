#include "groupbuy/payment_details_window.h"

#include "app/messages.h"
#include "core/number_text.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

PaymentDetailsWindow::PaymentDetailsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), day_picker_(new QDateEdit(QDate::currentDate())),
      detail_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("支付宝/微信明细"));
    resize(640, 520);
    day_picker_->setCalendarPopup(true);
    day_picker_->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    detail_list_->setColumnCount(3);
    detail_list_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("金额"), QStringLiteral("类型")});
    detail_list_->setRootIsDecorated(false);
    detail_list_->header()->setSectionResizeMode(QHeaderView::Stretch);

    auto* queries = new QHBoxLayout;
    queries->addWidget(new QLabel(QStringLiteral("日期：")));
    queries->addWidget(day_picker_);
    const auto query = [this, queries](const QString& caption, void (PaymentDetailsWindow::*handler)()) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        auto* busy = new QLabel(QStringLiteral("查询中…"));
        busy->setVisible(false);
        busy_labels_ << busy;
        queries->addWidget(button);
        queries->addWidget(busy);
    };
    query(QStringLiteral("微信明细"), &PaymentDetailsWindow::query_wechat_details);
    query(QStringLiteral("支付宝明细"), &PaymentDetailsWindow::query_alipay_details);
    query(QStringLiteral("全部明细"), &PaymentDetailsWindow::query_all_payment_details);
    queries->addStretch(1);

    auto* totals = new QGridLayout;
    const QStringList captions{"支付宝笔数：", "支付宝金额：", "微信笔数：", "微信金额："};
    for (int i = 0; i < captions.size(); ++i) {
        total_labels_ << new QLabel(QStringLiteral("0"));
        totals->addWidget(new QLabel(captions[i]), i / 2, (i % 2) * 2);
        totals->addWidget(total_labels_[i], i / 2, (i % 2) * 2 + 1);
    }
    totals->setColumnStretch(4, 1);

    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(queries);
    layout->addWidget(detail_list_, 1);
    layout->addLayout(bottom);
}

void PaymentDetailsWindow::query_wechat_details() { fill(PaymentChannel::wechat, busy_labels_[0]); }
void PaymentDetailsWindow::query_alipay_details() { fill(PaymentChannel::alipay, busy_labels_[1]); }
void PaymentDetailsWindow::query_all_payment_details() { fill(PaymentChannel::both, busy_labels_[2]); }
void PaymentDetailsWindow::refresh_all_payment_details() { fill(PaymentChannel::both, nullptr); }

void PaymentDetailsWindow::fill(PaymentChannel channel, QLabel* busy) {
    if (busy)
        busy->setVisible(true);
    const auto hide = qScopeGuard([busy] {
        if (busy)
            busy->setVisible(false);
    });
    detail_list_->clear();
    const auto lines = payment_details::lines(session_, day_picker_->date(), channel);
    if (!lines) {
        show_failure(lines.error());
        return;
    }
    for (const PaymentLine& line : *lines)
        detail_list_->addTopLevelItem(new QTreeWidgetItem({line.time, line.amount, line.type}));
    const PaymentTotals totals = payment_details::totals(*lines);
    total_labels_[0]->setText(QString::number(totals.alipay_count));
    total_labels_[1]->setText(number_to_text(totals.alipay_sum));
    total_labels_[2]->setText(QString::number(totals.wechat_count));
    total_labels_[3]->setText(number_to_text(totals.wechat_sum));
}

void open_payment_details(StoreSession& session, QWidget* parent) {
    PaymentDetailsWindow window(session, parent);
    window.refresh_all_payment_details();
    window.exec();
}
