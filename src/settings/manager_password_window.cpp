#include "settings/manager_password_window.h"

#include "app/local_staff.h"
#include "app/messages.h"
#include "data/global_objects.h"
#include "data/server_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kWrongPassword = QStringLiteral("管理密码输入错误！");
const QString kManagerPost = QStringLiteral("管理");

// Command 9 on a fresh connection: the check passes when the reply names the manager.
bool server_accepts_manager_password(const QString& password) {
    const auto reply = query_once(build_request_text(9, identity_fields() + QStringList{password}));
    if (!reply) {
        report_request_failure();
        return false;
    }
    if (reply->field(QStringLiteral("姓名")).isEmpty()) {
        show_message(kWrongPassword);
        return false;
    }
    return true;
}
} // namespace

bool manager_password_accepted(const QString& password) {
    if (!runtime().offline_mode)
        return server_accepts_manager_password(password);
    // A staff row of post "管理" of this store.
    if (find_local_staff(QStringLiteral("职务"), kManagerPost, password))
        return true;
    show_message(kWrongPassword);
    return false;
}

ManagerPasswordWindow::ManagerPasswordWindow(QWidget* parent)
    : QDialog(parent), password_field_(new QLineEdit), ok_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("管理密码"));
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
    const bool accepted = manager_password_accepted(password_field_->text());
    password_field_->clear();
    ok_button_->setEnabled(true);
    if (!accepted) {
        password_field_->setFocus();
        return;
    }
    accept();
}

bool confirm_manager_password(QWidget* parent) {
    ManagerPasswordWindow window(parent);
    return window.exec() == QDialog::Accepted;
}
