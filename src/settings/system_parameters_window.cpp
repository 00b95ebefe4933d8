#include "settings/system_parameters_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "settings/system_parameters_store.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString kSaved = QStringLiteral("参数设置成功！");
} // namespace

SystemParametersWindow::SystemParametersWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), stub_box_(new QCheckBox(QStringLiteral("是否出存根"))),
      icon_size_edit_(new QLineEdit), save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("参数设置"));
    setMinimumWidth(320);
    stub_box_->setObjectName(QStringLiteral("stub_box"));
    icon_size_edit_->setObjectName(QStringLiteral("icon_size_edit"));
    save_button_->setObjectName(QStringLiteral("save_button"));

    auto* layout = new QFormLayout(this);
    layout->addRow(stub_box_);
    layout->addRow(QStringLiteral("图标大小（%1–%2）").arg(kLeastIconSize).arg(kMostIconSize), icon_size_edit_);
    layout->addRow(save_button_);
    connect(save_button_, &QPushButton::clicked, this, &SystemParametersWindow::save);
    show_current_values();
}

void SystemParametersWindow::show_current_values() {
    const auto values = store_system_parameters(session_);
    if (!values) {
        show_failure(values.error());
        return;
    }
    stub_box_->setChecked(values->receipt_stub);
    icon_size_edit_->setText(values->icon_size);
}

void SystemParametersWindow::save() {
    if (refuse_by_rule(icon_size_edit_, QStringLiteral("图标大小"), icon_size_rule(icon_size_edit_->text())))
        return;
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    const SystemParameters values{stub_box_->isChecked(), icon_size_edit_->text()};
    if (const auto saved = save_system_parameters(session_, values); !saved) {
        show_failure(saved.error());
        return;
    }
    if (const auto side = icon_side(values.icon_size))
        emit icon_size_changed(*side);
    show_message(kSaved);
}
