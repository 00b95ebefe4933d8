/*
 * Shows a form with today's date, an amount and the manager password, and saves the amount through
 * float_cash::save. The date box is for display only: save does not pass it on, so the date is the
 * store function's default, the current day at the moment of saving. Amount and password are
 * checked before the store is called, and the window stays open whatever the outcome.
 */
#include "settings/float_cash_window.h"

#include "settings/float_cash_store.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/number_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// The most a drawer is set to hold.
constexpr NumberRange kFloatCashRange{0, 1000000};
} // namespace

FloatCashWindow::FloatCashWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), date_edit_(new QLineEdit), amount_edit_(new QLineEdit), password_edit_(new QLineEdit),
      save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("底钱设置"));
    setMinimumWidth(320);
    password_edit_->setEchoMode(QLineEdit::Password);
    // In a dialog, Enter in a text box would otherwise press this button.
    save_button_->setAutoDefault(false);
    date_edit_->setReadOnly(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("日期"), date_edit_);
    layout->addRow(QStringLiteral("底钱金额"), amount_edit_);
    layout->addRow(QStringLiteral("管理密码"), password_edit_);
    layout->addRow(save_button_);
    connect(save_button_, &QPushButton::clicked, this, &FloatCashWindow::save);
    init_float_cash_window();
}

void FloatCashWindow::init_float_cash_window() {
    date_edit_->setText(date_text(QDate::currentDate()));
    amount_edit_->setFocus();
}

// Empty, no number or below zero: the Part's message; then the amount must be money the server takes.
bool FloatCashWindow::refuse_amount() {
    const QString text = amount_edit_->text();
    const std::optional<double> amount = number_from_text(text);
    // The tolerance lets a value that is zero but for rounding, such as -0.00000001, pass the
    // first test; the money rule then judges the text itself.
    return refuse_when(!amount || *amount < -0.0000001, amount_edit_, kFloatCashAmountRefused)
        || refuse_by_rule(amount_edit_, QStringLiteral("底钱金额"), money_rule(text, kFloatCashRange));
}

void FloatCashWindow::save() {
    save_button_->setEnabled(false);
    // Enables the button again on every way out, the early returns included.
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    if (refuse_amount() || refuse_empty(password_edit_, QStringLiteral("请输入管理密码！")))
        return;
    const auto saved = float_cash::save(session_, amount_edit_->text(), password_edit_->text());
    if (!saved) {
        show_failure(saved.error());
        return;
    }
    show_message(kFloatCashSaved);
}
