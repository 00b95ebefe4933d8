/*
 * Asks for a card's password in a modal dialog and tells the caller whether the debit may go on.
 * Callers go through card_password_given, which opens the dialog just when the card has a password
 * and the session is online. The button and Enter both run confirm, which leaves the decision to
 * member_cards::verify_password and keeps the dialog open until a match or a cancel.
 */
#include "sales/card_password_prompt.h"

#include "app/messages.h"
#include "sales/card_password_store.h"
#include "sales/member_card_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CardPasswordPrompt::CardPasswordPrompt(StoreSession& session, const QString& card_number, QWidget* parent)
    : QDialog(parent), session_(session), card_number_(card_number), password_field_(new QLineEdit),
      confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("卡片密码"));
    password_field_->setEchoMode(QLineEdit::Password);
    password_field_->setMinimumWidth(200);
    // Otherwise Enter in the box would also click the button, and confirm would run a second time
    // on the box it has just cleared.
    confirm_button_->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请输入卡片密码：")));
    row->addWidget(password_field_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("卡号：") + card_number));
    layout->addLayout(row);
    layout->addWidget(confirm_button_, 0, Qt::AlignRight);
    connect(confirm_button_, &QPushButton::clicked, this, &CardPasswordPrompt::confirm);
    connect(password_field_, &QLineEdit::returnPressed, this, &CardPasswordPrompt::confirm);
}

void CardPasswordPrompt::confirm() {
    const auto matched = member_cards::verify_password(session_, card_number_, password_field_->text());
    // Cleared before the outcome is looked at, so the typed text goes on a match, a mismatch and a
    // failed check alike.
    password_field_->clear();
    if (matched && *matched) {
        accept();
        return;
    }
    // A value here means the check ran and the password did not fit; no value means the check
    // itself failed, with its own error text.
    if (matched)
        show_message(kWrongCardPasswordMessage);
    else
        show_failure(matched.error());
    password_field_->setFocus();
}

bool card_password_given(StoreSession& session, const QString& card_number, bool has_password, QWidget* parent) {
    // Offline the store refuses the debit itself: the replay could not check the password.
    if (!has_password || session.offline)
        return true;
    return CardPasswordPrompt(session, card_number, parent).exec() == QDialog::Accepted;
}
