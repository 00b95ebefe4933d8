/*
 * Collects renter, term, rent and payment method for one locker and books the long-term rental.
 * Confirming runs rent(), which checks the fields, asks the store for the rental, prints the
 * receipt and then accepts the dialog. The method label is also the record of the choice: the
 * payment buttons write into it, and the checks and the booking read it back. A refused or failed
 * rental leaves the dialog open for another try.
 */
#include "lockers/long_term_rental_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/number_text.h"
#include "data/store_session.h"
#include "lockers/locker_store.h"
#include "printing/locker_rental_receipt.h"
#include "sales/booking_store.h"
#include "sales/payment_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LongTermRentalWindow::LongTermRentalWindow(StoreSession& session, const QString& number, const QString& rent_date,
                                           QWidget* parent)
    : QDialog(parent), session_(session), number_(number), rent_date_(rent_date), renter_box_(new QLineEdit),
      term_box_(new QLineEdit), amount_box_(new QLineEdit), method_label_(new QLabel),
      rent_button_(new QPushButton(QStringLiteral("确认办理"))) {
    setWindowTitle(QStringLiteral("办理长租柜"));
    setMinimumWidth(420);
    renter_box_->setPlaceholderText(QStringLiteral("姓名/手机号/会员卡号"));
    term_box_->setPlaceholderText(QStringLiteral("天数"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("柜子编号："), new QLabel(number));
    form->addRow(QStringLiteral("办理日期："), new QLabel(rent_date));
    form->addRow(QStringLiteral("办理人："), renter_box_);
    form->addRow(QStringLiteral("办理期限(天)："), term_box_);
    form->addRow(QStringLiteral("收取租金："), amount_box_);
    form->addRow(QStringLiteral("收银方式："), method_label_);
    auto* methods = new QHBoxLayout;
    payment_buttons_ =
        add_payment_buttons(methods, this, [this](const QString& method) { method_label_->setText(method); });
    // Keeps Enter in a field from booking the rental.
    rent_button_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(methods);
    layout->addWidget(rent_button_, 0, Qt::AlignRight);
    connect(rent_button_, &QPushButton::clicked, this, &LongTermRentalWindow::rent);
}

// Searches by caption and gives nullptr when no button carries that text, so the caller has to
// check.
QPushButton* LongTermRentalWindow::payment_button(const QString& method) const {
    for (QPushButton* button : payment_buttons_)
        if (button->text() == method)
            return button;
    return nullptr;
}

// In this order: a term below one day is told before anything else.
bool LongTermRentalWindow::fields_accepted() {
    // A term of 0 is refused by the first test. Text that yields no number skips that test and is
    // left to the whole-days rule, after the renter was checked. The chain stops at the first
    // refusal, so one message appears at a time.
    const std::optional<double> term = number_from_text(term_box_->text());
    if (refuse_when(term && *term < kWholeDaysRule.range.least, term_box_, QStringLiteral("办理期限最小1天！"))
        || refuse_empty(renter_box_, QStringLiteral("请填写姓名/手机号/或会员卡号等记录信息！"))
        || refuse_unruled(term_box_, kWholeDaysRule, QStringLiteral("请填写办理期限，例如20天！"))
        || refuse_empty(amount_box_, QStringLiteral("请填写办理佣金，如免费请写入0！"))
        || refuse_unruled(amount_box_, kMoneyRule, QStringLiteral("金额填写错误！")))
        return false;
    if (method_label_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return false;
    }
    return true;
}

void LongTermRentalWindow::rent() {
    // Blocks a second click while the booking runs; each way out of this function has to enable
    // the button again.
    rent_button_->setEnabled(false);
    if (!fields_accepted()) {
        rent_button_->setEnabled(true);
        return;
    }
    // The parsed values are sent.
    term_box_->setText(number_to_text(text_to_number(term_box_->text())));
    // The booking and print_receipt() both read the boxes, so writing the values back gives both
    // the same text.
    amount_box_->setText(number_to_text(text_to_number(amount_box_->text())));
    const auto rented = lockers::rent_long_term(session_, {number_, rent_date_, renter_box_->text(), term_box_->text(),
                                                           amount_box_->text(), method_label_->text()});
    if (!rented) {
        show_failure(rented.error());
        rent_button_->setEnabled(true);
        return;
    }
    // The rental is already booked here, so a failed print only brings a message and does not undo
    // it.
    print_receipt();
    show_message(QStringLiteral("长租柜办理成功！"));
    rent_button_->setEnabled(true);
    accept();
}

void LongTermRentalWindow::print_receipt() {
    const LockerRentalReceipt receipt{session_.store,      number_,     renter_box_->text(), term_box_->text(),
                                      amount_box_->text(), time_text(), session_.operator_name};
    PrintDevice device;
    const auto printed = print_locker_rental_receipt(device, receipt, {session_.account, session_.store, session_.stub_flag});
    if (!printed)
        show_message(QStringLiteral("小票打印失败：") + printed.error().message);
}
