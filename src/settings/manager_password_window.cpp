#include "settings/manager_password_window.h"

#include "app/messages.h"
#include "staff/staff_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

bool manager_password_accepted(StoreSession& session, const QString& password) {
    const auto accepted = check_manager_password(session, password);
    if (!accepted)
        show_failure(accepted.error());
    return accepted.has_value();
}

ManagerPasswordWindow::ManagerPasswordWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), password_field_(new QLineEdit), ok_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("管理密码"));
    setMinimumWidth(360);
    password_field_->setEchoMode(QLineEdit::Password);
    ok_button_->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("管理密码：")));
    layout->addWidget(password_field_, 1);
    layout->addWidget(ok_button_);
    connect(ok_button_, &QPushButton::clicked, this, &ManagerPasswordWindow::check_password);
}

void ManagerPasswordWindow::showEvent(QShowEvent* event) {
    password_field_->clear();
    password_field_->setFocus();
    QDialog::showEvent(event);
}

// A wrong password keeps the window open for another try; closing it rejects.
void ManagerPasswordWindow::check_password() {
    ok_button_->setEnabled(false);
    const bool accepted = manager_password_accepted(session_, password_field_->text());
    password_field_->clear();
    ok_button_->setEnabled(true);
    if (!accepted) {
        password_field_->setFocus();
        return;
    }
    accept();
}

bool confirm_manager_password(StoreSession& session, QWidget* parent) {
    ManagerPasswordWindow window(session, parent);
    return window.exec() == QDialog::Accepted;
}
