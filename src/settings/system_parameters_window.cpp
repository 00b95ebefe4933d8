#include "settings/system_parameters_window.h"

#include "app/messages.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "settings/settings_save.h"
#include "settings/system_parameters.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kServerLogText = QStringLiteral("修改系统设置");
const QString kLocalLogText = QStringLiteral("修改参数设置");
const QString kSaved = QStringLiteral("参数设置成功！");
} // namespace

SystemParametersWindow::SystemParametersWindow(QWidget* parent)
    : QDialog(parent), stub_box_(new QCheckBox(QStringLiteral("是否出存根"))), icon_size_edit_(new QLineEdit),
      save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("参数设置"));
    stub_box_->setObjectName(QStringLiteral("stub_box"));
    icon_size_edit_->setObjectName(QStringLiteral("icon_size_edit"));
    save_button_->setObjectName(QStringLiteral("save_button"));

    auto* layout = new QFormLayout(this);
    layout->addRow(stub_box_);
    layout->addRow(QStringLiteral("图标大小"), icon_size_edit_);
    layout->addRow(save_button_);
    connect(save_button_, &QPushButton::clicked, this, &SystemParametersWindow::save);
    show_current_values();
}

void SystemParametersWindow::show_current_values() {
    const auto values = read_system_parameters();
    if (!values)
        return;
    stub_box_->setChecked(values->receipt_stub);
    icon_size_edit_->setText(values->icon_size);
}

void SystemParametersWindow::save() {
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    if (!connect_server())
        return;
    const SystemParameters values{stub_box_->isChecked(), icon_size_edit_->text()};
    WriteOperation operation;
    for (const QString& text : system_parameter_requests(values))
        operation.add(text);
    bool mirrored = false;
    operation.after_commit([&] {
        mirrored = write_store_record(table_names::system_settings,
                                      {{settings_fields::stub, stub_text(values.receipt_stub)},
                                       {settings_fields::icon_size, values.icon_size}});
    });
    add_operation_log(operation, kServerLogText, kLocalLogText, QStringLiteral("0"), kServerLogText,
                      LocalLogRow::always, kLocalLogText);
    const bool applied = operation.commit();
    disconnect_server();
    if (!applied) {
        report_request_failure();
        return;
    }
    if (const auto side = icon_side(values.icon_size))
        emit icon_size_changed(*side);
    if (mirrored)
        show_message(kSaved);
}
