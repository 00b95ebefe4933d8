#include "settings/voucher_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "settings/manager_password_window.h"
#include "settings/settings_save.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kVoucherName = QStringLiteral("代金券名称");
const QString kVoucherAmount = QStringLiteral("代金券金额");
const QString kLogType = QStringLiteral("系统设置");

// The store's vouchers from the local mirror, for offline work.
QList<QStringList> local_vouchers() {
    QList<QStringList> vouchers;
    LocalTable table;
    if (!table.open(local_table_path(table_names::item_settings), table_password()))
        return vouchers;
    for (bool found = table.go_to(1); found; found = table.skip()) {
        const QString name = table.field(kVoucherName);
        if (!name.isEmpty() && is_store_record(table))
            vouchers << QStringList{name, table.field(kVoucherAmount)};
    }
    return vouchers;
}

std::optional<QList<QStringList>> server_vouchers() {
    const auto reply = query_once(build_request_text(140, identity_fields()));
    if (!reply)
        return std::nullopt;
    QList<QStringList> vouchers;
    for (int row = 0; row < reply->record_count(); ++row)
        vouchers << QStringList{reply->field_of(row, kVoucherName), reply->field_of(row, kVoucherAmount)};
    return vouchers;
}

} // namespace

VoucherSettingsWindow::VoucherSettingsWindow(QWidget* parent)
    : QDialog(parent), name_field_(new QLineEdit), amount_field_(new QLineEdit), password_field_(new QLineEdit),
      add_button_(new QPushButton(QStringLiteral("添加"))), voucher_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("代金券设置"));
    password_field_->setEchoMode(QLineEdit::Password);
    // Enter is the window's own key; a default button would add twice.
    add_button_->setAutoDefault(false);
    voucher_list_->setColumnCount(2);
    voucher_list_->setHeaderLabels({QStringLiteral("代金券名称"), QStringLiteral("金额")});
    voucher_list_->setRootIsDecorated(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("代金券名称："), name_field_);
    form->addRow(QStringLiteral("代金券金额："), amount_field_);
    form->addRow(QStringLiteral("管理密码："), password_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(add_button_);
    layout->addWidget(voucher_list_, 1);
    connect(add_button_, &QPushButton::clicked, this, &VoucherSettingsWindow::add_voucher);
    load_voucher_list();
}

void VoucherSettingsWindow::load_voucher_list() {
    name_field_->setFocus();
    voucher_list_->clear();
    const auto vouchers = runtime().offline_mode ? local_vouchers() : server_vouchers();
    for (const QStringList& voucher : vouchers.value_or(QList<QStringList>()))
        append_list_row(voucher[0], voucher[1]);
}

void VoucherSettingsWindow::add_voucher() {
    if (!fields_complete())
        return;
    add_button_->setEnabled(false);
    const QString name = name_field_->text(), amount = amount_field_->text();
    const bool saved = manager_password_accepted(password_field_->text()) && save_voucher(name, amount);
    disconnect_server();
    add_button_->setEnabled(true);
    if (!saved)
        return;
    append_list_row(name, amount);
    name_field_->clear();
    amount_field_->clear();
    password_field_->clear();
    show_message(QStringLiteral("代金券新增成功！"));
}

// Checked in this order, and only the first empty field is reported.
bool VoucherSettingsWindow::fields_complete() {
    return !refuse_empty(name_field_, QStringLiteral("请输入代金券的名称，例如10元代金券"))
        && !refuse_empty(amount_field_, QStringLiteral("请输入代金券的金额"))
        && !refuse_empty(password_field_, QStringLiteral("请输入管理密码"));
}

// The voucher row and its log line in one operation; the local copies follow once it was applied.
bool VoucherSettingsWindow::save_voucher(const QString& name, const QString& amount) {
    const RuntimeValues& values = runtime();
    WriteOperation operation;
    operation.add(141, {values.store_account, values.store_name, name, amount, values.store_account,
                        values.store_name});
    const QString amount_text = QStringLiteral(" 金额:") + amount;
    add_operation_log(operation, QStringLiteral("代金券设置:") + name + amount_text,
                      QStringLiteral("代金券设置-") + name + amount_text, QStringLiteral("0"), kLogType,
                      LocalLogRow::always);
    // A 项目设置表 row that holds only the voucher and the store.
    const QStringList row =
        new_store_record(table_names::item_settings, {{kVoucherName, name}, {kVoucherAmount, amount}});
    operation.after_commit([row] { append_local_record(table_names::item_settings, row); });
    if (operation.commit())
        return true;
    report_request_failure();
    return false;
}

void VoucherSettingsWindow::append_list_row(const QString& name, const QString& amount) {
    voucher_list_->addTopLevelItem(new QTreeWidgetItem(QStringList{name, amount}));
}

void VoucherSettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    focusNextChild();
    add_voucher();
}

void open_voucher_window(QWidget* parent) {
    VoucherSettingsWindow window(parent);
    window.exec();
}
