/*
 * Spends points from one member card in a dialog that loads the card when it opens. A press of the
 * button takes the typed points through the checks, the card password, the write and the receipt,
 * and the first step that refuses ends it. The card loaded last is kept and handed to the write,
 * so it is loaded again after each spend.
 */
#include "checkout/points_consumption_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "checkout/member_receipts.h"
#include "core/date_text.h"
#include "printing/receipt_layout.h"
#include "sales/card_password_prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

PointsConsumptionWindow::PointsConsumptionWindow(StoreSession& session, const QString& card_number, bool has_password,
                                                 QWidget* parent)
    : QDialog(parent), session_(session), has_password_(has_password), card_field_(new QLineEdit(card_number)),
      current_points_field_(new QLineEdit), points_field_(new QLineEdit),
      confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("积分消费"));
    card_field_->setReadOnly(true);
    current_points_field_->setReadOnly(true);
    // Otherwise Enter in the points field could press this button and spend the points.
    confirm_button_->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡号："), card_field_);
    form->addRow(QStringLiteral("现有积分："), current_points_field_);
    form->addRow(QStringLiteral("消费积分："), points_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(confirm_button_, 0, Qt::AlignRight);
    setMinimumWidth(320);
    connect(confirm_button_, &QPushButton::clicked, this, &PointsConsumptionWindow::consume_points);
    load_points();
}

void PointsConsumptionWindow::load_points() {
    const auto card = points::load_card(session_, card_field_->text().trimmed());
    if (!card) {
        show_failure(card.error());
        return;
    }
    // A card that is not found raises no message; the field and card_ keep what they held.
    if (*card) {
        card_ = **card;
        current_points_field_->setText(card_.points);
    }
}

void PointsConsumptionWindow::consume_points() {
    const QString points = points_field_->text().trimmed();
    if (refuse_given(points_field_, points::refusal(points, current_points_field_->text())))
        return;
    confirm_button_->setEnabled(false);
    // Covers the early returns below too, so a refused password or a failed spend leaves the
    // button usable.
    const auto enable = qScopeGuard([this] { confirm_button_->setEnabled(true); });
    if (!card_password_given(session_, card_field_->text().trimmed(), has_password_, this))
        return;
    // The receipt shows the points held before the spend; load_points() replaces them at the end.
    const QString current = current_points_field_->text();
    if (!passed(points::spend(session_, card_field_->text().trimmed(), points, card_)))
        return;
    // The spend is done by now: the print result is discarded and the success message follows
    // either way.
    ReceiptWindow receipt = open_receipt_window(session_.account);
    receipt.text = points_receipt_text(
        {session_.store, card_field_->text().trimmed(), current, points, time_text(), session_.operator_name});
    (void)passed(print_checkout_receipt(device_, receipt, {session_.account, session_.store, session_.stub_flag}));
    show_message(QStringLiteral("积分消费成！"));
    points_field_->clear();
    load_points();
}
