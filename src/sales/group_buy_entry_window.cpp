/*
 * Takes a platform, a group-buy code and an amount from the cashier and hands back a checked code.
 * Button and Enter both lead to save, which stops at the first empty input, has
 * group_buys::checked_free_code test the rest, and closes the window on success. Nothing is
 * recorded here.
 */
#include "sales/group_buy_entry_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "sales/group_buy_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

GroupBuyEntryWindow::GroupBuyEntryWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), merchant_list_(new QComboBox), code_field_(new QLineEdit),
      amount_field_(new QLineEdit), save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("团购录入"));
    setMinimumWidth(360);
    // The blank first entry means no platform is preselected; save refuses it until one is chosen.
    merchant_list_->addItem(QString());
    merchant_list_->addItems(group_buy_platforms());
    // Enter is the window's own key; a default button would save twice.
    save_button_->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("团购商家："), merchant_list_);
    form->addRow(QStringLiteral("团购码："), code_field_);
    form->addRow(QStringLiteral("团购金额："), amount_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(save_button_);
    connect(save_button_, &QPushButton::clicked, this, &GroupBuyEntryWindow::save);
}

// Enter is handled here and not passed on, so it saves from whichever field lets the key through
// to the window.
void GroupBuyEntryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GroupBuyEntryWindow::save() {
    if (refuse_when(merchant_list_->currentText().isEmpty(), merchant_list_, QStringLiteral("请输入团购商家！"))
        || refuse_empty(code_field_, QStringLiteral("请输入团购码！"))
        || refuse_empty(amount_field_, QStringLiteral("请输入团购金额！")))
        return;
    // The platform stays locked while the check runs, and the guard unlocks it on every way out,
    // including the error return.
    merchant_list_->setEnabled(false);
    const auto enable = qScopeGuard([this] { merchant_list_->setEnabled(true); });
    const auto code = group_buys::checked_free_code(session_, merchant_list_->currentText(), code_field_->text(),
                                                    amount_field_->text());
    if (!code) {
        show_failure(code.error());
        return;
    }
    // Set on success alone, so closing the window in any other way leaves it empty, and
    // open_group_buy_entry then returns no code.
    entered_ = *code;
    accept();
}

std::optional<GroupBuyCode> open_group_buy_entry(StoreSession& session, QWidget* parent) {
    GroupBuyEntryWindow window(session, parent);
    window.exec();
    return window.entered();
}
