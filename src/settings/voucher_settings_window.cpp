#include "settings/voucher_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "sales/manager_password_window.h"
#include "settings/voucher_store.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

VoucherSettingsWindow::VoucherSettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), name_field_(new QLineEdit), amount_field_(new QLineEdit),
      password_field_(new QLineEdit), add_button_(new QPushButton(QStringLiteral("添加"))),
      voucher_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("代金券设置"));
    setMinimumWidth(360);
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
    voucher_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(voucher_list_, &QTreeWidget::customContextMenuRequested, this, &VoucherSettingsWindow::show_voucher_menu);
    load_voucher_list();
}

void VoucherSettingsWindow::load_voucher_list() {
    name_field_->setFocus();
    voucher_list_->clear();
    const auto vouchers = vouchers::list(session_);
    if (!vouchers) {
        show_failure(vouchers.error());
        return;
    }
    for (const Voucher& voucher : *vouchers)
        append_list_row(voucher.name, voucher.amount);
}

void VoucherSettingsWindow::add_voucher() {
    if (!fields_complete())
        return;
    add_button_->setEnabled(false);
    const QString name = name_field_->text(), amount = amount_field_->text();
    const bool saved = manager_password_accepted(session_, password_field_->text()) && save_voucher(name, amount);
    add_button_->setEnabled(true);
    if (!saved)
        return;
    append_list_row(name, amount);
    name_field_->clear();
    amount_field_->clear();
    password_field_->clear();
    show_message(QStringLiteral("代金券新增成功！"));
}

// Checked in this order, and only the first empty or wrong field is reported.
bool VoucherSettingsWindow::fields_complete() {
    return !refuse_empty(name_field_, QStringLiteral("请输入代金券的名称，例如10元代金券"))
        && !refuse_empty(amount_field_, QStringLiteral("请输入代金券的金额"))
        && !refuse_empty(password_field_, QStringLiteral("请输入管理密码"))
        && !refuse_typed_text(name_field_, QStringLiteral("代金券名称"))
        && !refuse_by_rule(amount_field_, QStringLiteral("代金券金额"), money_rule(amount_field_->text()))
        && !refuse_typed_text(password_field_, QStringLiteral("管理密码"));
}

bool VoucherSettingsWindow::save_voucher(const QString& name, const QString& amount) {
    const auto saved = vouchers::add(session_, name, amount);
    if (!saved)
        show_failure(saved.error());
    return saved.has_value();
}

void VoucherSettingsWindow::append_list_row(const QString& name, const QString& amount) {
    voucher_list_->addTopLevelItem(new QTreeWidgetItem(QStringList{name, amount}));
}

void VoucherSettingsWindow::show_voucher_menu(const QPoint& position) {
    QTreeWidgetItem* row = voucher_list_->itemAt(position);
    if (!row)
        return;
    voucher_list_->setCurrentItem(row);
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("删除该代金券")), &QAction::triggered, this,
            &VoucherSettingsWindow::delete_selected_voucher);
    menu.exec(voucher_list_->viewport()->mapToGlobal(position));
}

void VoucherSettingsWindow::delete_selected_voucher() {
    QTreeWidgetItem* row = voucher_list_->currentItem();
    if (!row || !offline_guard(session_, kOfflineOperationRefused))
        return;
    if (!admin_gate_passed(session_, this))
        return;
    if (!passed(vouchers::remove(session_, {row->text(0), row->text(1)})))
        return;
    delete row;
    show_message(QStringLiteral("代金券删除成功！"));
}

void VoucherSettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    focusNextChild();
    add_voucher();
}

void open_voucher_window(StoreSession& session, QWidget* parent) {
    VoucherSettingsWindow window(session, parent);
    window.exec();
}
