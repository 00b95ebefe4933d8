#include "members/recharge_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "members/card_renewal_store.h"
#include "platform/print_device.h"
#include "printing/renewal_receipt.h"
#include "sales/booking_store.h"
#include "sales/member_store.h"
#include "sales/payment_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RechargeWindow::RechargeWindow(StoreSession& session, const QString& card_number, QWidget* parent)
    : QDialog(parent), session_(session), card_number_label_(new QLabel(card_number)), amount_field_(new QLineEdit),
      bonus_button_(new QRadioButton(QStringLiteral("赠送积分"))),
      no_bonus_button_(new QRadioButton(QStringLiteral("不赠送积分"))), bonus_label_(new QLabel(QStringLiteral("赠送积分"))),
      bonus_field_(new QLineEdit), payment_method_box_(new QLineEdit),
      recharge_button_(new QPushButton(QStringLiteral("充值"))) {
    setWindowTitle(QStringLiteral("会员充值"));
    payment_method_box_->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡号"), card_number_label_);
    form->addRow(QStringLiteral("充值金额"), amount_field_);
    auto* bonus_choice = new QHBoxLayout;
    bonus_choice->addWidget(bonus_button_);
    bonus_choice->addWidget(no_bonus_button_);
    bonus_choice->addStretch();
    form->addRow(bonus_choice);
    form->addRow(bonus_label_, bonus_field_);
    const auto show_bonus = [this](bool shown) {
        bonus_label_->setVisible(shown);
        bonus_field_->setVisible(shown);
    };
    connect(bonus_button_, &QRadioButton::toggled, this, show_bonus);
    no_bonus_button_->setChecked(true);
    show_bonus(false);
    auto* payments = new QHBoxLayout;
    payment_buttons_ =
        add_payment_buttons(payments, this, [this](const QString& method) { payment_method_box_->setText(method); });
    form->addRow(QStringLiteral("收银方式"), payment_method_box_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(payments);
    layout->addWidget(recharge_button_);
    recharge_button_->setAutoDefault(false);
    connect(recharge_button_, &QPushButton::clicked, this, &RechargeWindow::recharge);
}

QPushButton* RechargeWindow::payment_button(const QString& method) const {
    const qsizetype index = bookings::payment_method_texts().indexOf(method);
    return index < 0 ? nullptr : payment_buttons_[index];
}

// In this order; the bonus only while its box is shown.
bool RechargeWindow::fields_valid() {
    const bool bonus = bonus_button_->isChecked();
    if (refuse_unruled(amount_field_, kPositiveAmountRule, QStringLiteral("金额输入错误！"))
        || (bonus && refuse_empty(bonus_field_, QStringLiteral("请输入赠送的积分！")))
        || (bonus && refuse_unruled(bonus_field_, kPositivePointsRule, QStringLiteral("请正确输入积分！"))))
        return false;
    if (payment_method_box_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return false;
    }
    return true;
}

void RechargeWindow::recharge() {
    if (!fields_valid())
        return;
    recharge_button_->setEnabled(false);
    // A hidden box gives no points, whatever it still holds.
    const RechargeInput input{card_number_label_->text(), amount_field_->text(),
                              bonus_button_->isChecked() ? bonus_field_->text() : QStringLiteral("0"),
                              payment_method_box_->text()};
    const auto card = member_recharges::record(session_, input);
    if (!card) {
        show_failure(card.error());
        recharge_button_->setEnabled(true);
        return;
    }
    print_receipt(input, *card);
    show_message(kRechargedMessage);
    if (!receipt_error_.isEmpty())
        show_message(QStringLiteral("小票打印失败：") + receipt_error_);
    recharge_button_->setEnabled(true);
    accept();
}

void RechargeWindow::print_receipt(const RechargeInput& input, const RechargedCard& card) {
    const RenewalReceipt receipt{session_.store,  input.card_number, input.amount,           card.balance,
                                 card.expiry,     time_text(),       session_.operator_name, QStringLiteral("充值")};
    PrintDevice device;
    receipt_error_.clear();
    print_renewal_receipt(device, receipt, {session_.account, session_.store, session_.stub_flag}, &receipt_error_);
}

void open_member_recharge(StoreSession& session, QWidget* parent) {
    bool entered = false;
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("会员充值"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered);
    if (!entered || card_number.isEmpty())
        return;
    const auto card = members::renewal_card_fields(session, card_number);
    if (!card || !*card) {
        show_failure(card ? Failure{kCardGoneMessage} : card.error());
        return;
    }
    RechargeWindow(session, card_number, parent).exec();
}
