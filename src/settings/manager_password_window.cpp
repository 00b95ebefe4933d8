#include "settings/manager_password_window.h"

#include "app/messages.h"
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kWrongPassword = QStringLiteral("管理密码输入错误！");
const QString kManagerPost = QStringLiteral("管理");

bool verified_flag = false;

// A staff row of post "管理" of this store whose stored hash matches.
bool local_manager_password_matches(const QString& password) {
    LocalTable table;
    if (!table.open(local_table_path(table_names::staff), table_password())) {
        show_message(table.error_text());
        return false;
    }
    const QStringList fields = table.field_names();
    const int hash = fields.indexOf(QStringLiteral("密码")), post = fields.indexOf(QStringLiteral("职务"));
    const int account = fields.indexOf(kAccountField), store = fields.indexOf(kStoreField);
    for (bool found = table.go_to(1); found; found = table.skip()) {
        const QStringList row = table.current_record();
        if (row[post] == kManagerPost && row[account] == runtime().store_account
            && row[store] == runtime().store_name && password_matches(password, row[hash]))
            return true;
    }
    return false;
}

// Command 9 on a fresh connection: the check passes when the reply names the manager.
bool server_accepts_manager_password(const QString& password) {
    if (!connect_server())
        return false;
    const auto reply = request_record_set(build_request_text(9, identity_fields() + QStringList{password}));
    if (!reply) {
        if (runtime().filter_pass)
            show_message(last_reply_message());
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
    if (local_manager_password_matches(password))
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

bool ManagerPasswordWindow::verified() { return verified_flag; }

void ManagerPasswordWindow::showEvent(QShowEvent* event) {
    verified_flag = false;
    password_field_->clear();
    password_field_->setFocus();
    QDialog::showEvent(event);
}

// A wrong password keeps the window open for another try; closing it leaves the flag unset.
void ManagerPasswordWindow::check_password() {
    ok_button_->setEnabled(false);
    const bool accepted = manager_password_accepted(password_field_->text());
    password_field_->clear();
    ok_button_->setEnabled(true);
    if (!accepted) {
        password_field_->setFocus();
        return;
    }
    verified_flag = true;
    accept();
}

bool confirm_manager_password(QWidget* parent) {
    ManagerPasswordWindow window(parent);
    window.exec();
    return ManagerPasswordWindow::verified();
}
