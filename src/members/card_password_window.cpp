#include "members/card_password_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "members/card_renewal_store.h"
#include "sales/manager_password_window.h"
#include "sales/member_store.h"

#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* password_box() {
    auto* box = new QLineEdit;
    box->setEchoMode(QLineEdit::Password);
    return box;
}
} // namespace

CardPasswordWindow::CardPasswordWindow(StoreSession& session, const QString& card_number, QWidget* parent)
    : QDialog(parent), session_(session), card_number_(card_number), new_password_field_(password_box()),
      current_password_field_(password_box()), manager_password_field_(password_box()),
      confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("卡密码"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡号"), new QLabel(card_number));
    form->addRow(QStringLiteral("新卡片密码"), new_password_field_);
    form->addRow(QStringLiteral("原卡片密码"), current_password_field_);
    form->addRow(QStringLiteral("管理密码"), manager_password_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(confirm_button_);
    confirm_button_->setAutoDefault(false);
    connect(confirm_button_, &QPushButton::clicked, this, &CardPasswordWindow::confirm);
}

void CardPasswordWindow::confirm() {
    if (refuse_empty(new_password_field_, QStringLiteral("请输入新卡片密码！"))
        || refuse_empty(manager_password_field_, QStringLiteral("修改卡片密码，必须输入管理密码！")))
        return;
    confirm_button_->setEnabled(false);
    const bool approved = manager_password_accepted(session_, manager_password_field_->text());
    const auto changed = approved ? card_passwords::change(session_, card_number_, new_password_field_->text(),
                                                           current_password_field_->text())
                                  : Result<void>{};
    confirm_button_->setEnabled(true);
    if (!approved)
        return;
    if (!changed) {
        show_failure(changed.error());
        return;
    }
    show_message(kCardPasswordChangedMessage);
    accept();
}

void open_card_password(StoreSession& session, QWidget* parent) {
    bool entered = false;
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("卡密码"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered);
    if (!entered || card_number.isEmpty())
        return;
    const auto taken = members::card_number_taken(session, card_number);
    if (!taken || !*taken) {
        show_failure(taken ? Failure{kCardGoneMessage} : taken.error());
        return;
    }
    CardPasswordWindow(session, card_number, parent).exec();
}
