#include "groupbuy/withdrawal_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/number_text.h"
#include "core/online_purchase_rules.h"
#include "groupbuy/online_purchase_store.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

WithdrawalWindow::WithdrawalWindow(StoreSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(new QTabWidget), available_label_(new QLabel(QStringLiteral("0"))),
      amount_field_(new QLineEdit(QStringLiteral("0"))), paid_out_label_(new QLabel(QStringLiteral("0"))) {
    setWindowTitle(QStringLiteral("提现"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 420);
    if (const auto available = online_purchases::local_withdrawable_amount(session))
        available_label_->setText(number_to_text(*available));
    else
        show_failure(available.error());
    connect(amount_field_, &QLineEdit::textEdited, this, &WithdrawalWindow::amount_changed);

    auto* date = new QDateEdit(QDate::currentDate());
    date->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(QStringLiteral("因微信支付和支付宝支付属收费接口，故单笔收取3%的服务手续费"));
    note->setWordWrap(true);
    auto* withdrawal = new QWidget;
    auto* form = new QFormLayout(withdrawal);
    form->addRow(QStringLiteral("可提现金额："), available_label_);
    form->addRow(QStringLiteral("提现金额："), amount_field_);
    form->addRow(QStringLiteral("支付宝号："), new QLineEdit);
    form->addRow(QStringLiteral("支付宝姓名："), new QLineEdit);
    form->addRow(QStringLiteral("管理密码："), password);
    form->addRow(QStringLiteral("提现日期："), date);
    form->addRow(QStringLiteral("实际到账："), paid_out_label_);
    form->addRow(note);

    auto* details = new QTreeWidget;
    details->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("金额"), QStringLiteral("状态"), QStringLiteral("管理密码归属")});
    details->setRootIsDecorated(false);
    details->header()->setSectionResizeMode(QHeaderView::Stretch);
    pages_->addTab(withdrawal, QStringLiteral("提现"));
    pages_->addTab(details, QStringLiteral("明细"));

    auto* first_page = new QPushButton(QStringLiteral("返回提现"));
    connect(first_page, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
    auto* close = new QPushButton(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(first_page);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
}

void WithdrawalWindow::amount_changed() {
    const Withdrawal withdrawal =
        withdrawal_of(text_to_number(amount_field_->text()), text_to_number(available_label_->text()));
    if (refuse_when(!withdrawal.allowed, amount_field_, QStringLiteral("提现金额不能大于现有金额！"))) {
        amount_field_->setText(QStringLiteral("0"));
        paid_out_label_->setText(QStringLiteral("0"));
        return;
    }
    paid_out_label_->setText(number_to_text(withdrawal.paid_out));
}

void open_withdrawal_window(StoreSession& session, QWidget* parent) {
    auto* window = new WithdrawalWindow(session, parent);
    window->pages()->setCurrentIndex(0);
    window->show();
}
