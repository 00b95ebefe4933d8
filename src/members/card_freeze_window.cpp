#include "members/card_freeze_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "members/card_renewal_store.h"
#include "sales/manager_password_window.h"

#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNormalStatus = QStringLiteral("状态:正常");
} // namespace

CardFreezeWindow::CardFreezeWindow(StoreSession& session, const QString& card_number, const CardState& state,
                                   QWidget* parent)
    : QDialog(parent), session_(session), card_number_(card_number),
      status_label_(new QLabel(state.frozen() ? QStringLiteral("状态:冻结") : kNormalStatus)),
      prompt_label_(new QLabel(state.frozen() ? QStringLiteral("确认要解冻么？请输入管理密码和理由")
                                              : QStringLiteral("确认要冻结么？请输入管理密码和理由"))),
      hint_label_(new QLabel(state.frozen() ? QStringLiteral("冻结卡片请再次打开此页面！")
                                            : QStringLiteral("解冻卡片请再次打开此页面"))),
      reason_field_(new QLineEdit(state.reason)), password_field_(new QLineEdit),
      confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("冻结/解冻"));
    password_field_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡号"), new QLabel(card_number));
    form->addRow(QStringLiteral("理由"), reason_field_);
    form->addRow(QStringLiteral("管理密码"), password_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_label_);
    layout->addWidget(prompt_label_);
    layout->addLayout(form);
    layout->addWidget(hint_label_);
    layout->addWidget(confirm_button_);
    confirm_button_->setAutoDefault(false);
    connect(confirm_button_, &QPushButton::clicked, this, &CardFreezeWindow::confirm);
}

void CardFreezeWindow::confirm() {
    if (refuse_empty(reason_field_, QStringLiteral("请输入理由！"))
        || refuse_empty(password_field_, QStringLiteral("请输入管理员密码！")))
        return;
    confirm_button_->setEnabled(false);
    const bool freeze = status_label_->text() == kNormalStatus;
    const bool done = manager_password_accepted(session_, password_field_->text());
    const auto changed = done ? card_freezes::set_frozen(session_, card_number_, freeze, reason_field_->text()) : Result<void>{};
    confirm_button_->setEnabled(true);
    if (!done)
        return;
    if (!changed) {
        show_failure(changed.error());
        return;
    }
    show_message(kCardStateChangedMessage);
    accept();
}

void open_card_freeze_for_card(StoreSession& session, const QString& card_number, QWidget* parent) {
    const auto state = card_freezes::state(session, card_number);
    if (!state || !*state) {
        show_failure(state ? Failure{kCardGoneMessage} : state.error());
        return;
    }
    CardFreezeWindow(session, card_number, **state, parent).exec();
}

void open_card_freeze(StoreSession& session, QWidget* parent) {
    bool entered = false;
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("冻结/解冻"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered);
    if (entered && !card_number.isEmpty())
        open_card_freeze_for_card(session, card_number, parent);
}
