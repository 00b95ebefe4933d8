#include "sales/manager_password_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "data/store_session.h"
#include "platform/help_link.h"
#include "sales/staff_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool manager_password_accepted(StoreSession& session, const QString& password) {
    const auto accepted = staff::check_manager_password(session, password);
    if (!accepted)
        show_failure(accepted.error());
    return accepted.has_value();
}

ManagerPasswordWindow::ManagerPasswordWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), password_field_(new QLineEdit),
      ok_button_(new QPushButton(QStringLiteral("确定"))), cancel_button_(new QPushButton(QStringLiteral("取消"))),
      help_button_(new QPushButton(QStringLiteral("帮助视频"))) {
    setWindowTitle(QStringLiteral("管理密码"));
    setMinimumWidth(360);
    password_field_->setEchoMode(QLineEdit::Password);
    // Enter belongs to the password box alone, so one press checks once.
    for (QPushButton* button : {ok_button_, cancel_button_, help_button_})
        button->setAutoDefault(false);
    auto* field_row = new QHBoxLayout;
    field_row->addWidget(new QLabel(QStringLiteral("管理密码：")));
    field_row->addWidget(password_field_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help_button_);
    buttons->addStretch();
    buttons->addWidget(ok_button_);
    buttons->addWidget(cancel_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field_row);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    connect(ok_button_, &QPushButton::clicked, this, &ManagerPasswordWindow::confirm_admin_password);
    connect(password_field_, &QLineEdit::returnPressed, this, &ManagerPasswordWindow::confirm_admin_password);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_button_, &QPushButton::clicked, this, [] { open_help_link(QStringLiteral("help/admin_gate_video")); });
}

int ManagerPasswordWindow::exec() {
    verified_ = false;
    password_field_->clear();
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return Rejected;
    return QDialog::exec();
}

void ManagerPasswordWindow::showEvent(QShowEvent* event) {
    password_field_->setFocus();
    QDialog::showEvent(event);
}

// A wrong password or a failed link keeps the window open for another try.
void ManagerPasswordWindow::confirm_admin_password() {
    const QString password = password_field_->text();
    if (refuse_empty(password_field_, QStringLiteral("请输入管理密码！")))
        return;
    ok_button_->setEnabled(false);
    const auto confirmed = staff::check_manager_password(session_, password);
    ok_button_->setEnabled(true);
    password_field_->clear();
    if (!confirmed) {
        show_failure(confirmed.error());
        password_field_->setFocus();
        return;
    }
    verified_ = true;
    accept();
}

bool confirm_manager_password(StoreSession& session, QWidget* parent) {
    ManagerPasswordWindow window(session, parent);
    return window.exec() == QDialog::Accepted && window.verified();
}

bool admin_gate_passed(StoreSession& session, QWidget* parent) {
    if (confirm_manager_password(session, parent))
        return true;
    show_message(kGateNotConfirmed);
    return false;
}
