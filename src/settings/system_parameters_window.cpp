#include "settings/system_parameters_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "sales/system_parameters_store.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
const QString kSaved = QStringLiteral("参数设置成功！");
} // namespace

SystemParametersWindow::SystemParametersWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), stub_box_(new QCheckBox(QStringLiteral("出小票存根"))),
      icon_size_edit_(new QLineEdit), save_button_(new QPushButton(QStringLiteral("保存"))),
      close_button_(new QPushButton(QStringLiteral("关闭"))) {
    setWindowTitle(QStringLiteral("参数设置"));
    setMinimumWidth(360);
    stub_box_->setObjectName(QStringLiteral("stub_box"));
    icon_size_edit_->setObjectName(QStringLiteral("icon_size_edit"));
    icon_size_edit_->setToolTip(QStringLiteral("%1–%2").arg(kLeastIconSize).arg(kMostIconSize));
    save_button_->setObjectName(QStringLiteral("save_button"));

    auto* receipt = new QGroupBox(QStringLiteral("小票设置"));
    auto* form = new QFormLayout(receipt);
    form->addRow(stub_box_, new QLabel(QStringLiteral("出票出2份，一份给客人一份备用")));
    auto* size_row = new QHBoxLayout;
    size_row->addWidget(icon_size_edit_);
    size_row->addWidget(new QLabel(QStringLiteral("默认110")));
    form->addRow(QStringLiteral("悬浮图标大小"), size_row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_button_);
    buttons->addWidget(close_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(receipt);
    layout->addLayout(buttons);
    connect(save_button_, &QPushButton::clicked, this, &SystemParametersWindow::save);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
    show_current_values();
}

void SystemParametersWindow::show_current_values() {
    const auto values = system_parameters::load(session_);
    if (!values) {
        show_failure(values.error());
        return;
    }
    stub_box_->setChecked(values->receipt_stub);
    icon_size_edit_->setText(values->icon_size);
}

void SystemParametersWindow::save() {
    if (refuse_by_rule(icon_size_edit_, QStringLiteral("悬浮图标大小"), icon_size_rule(icon_size_edit_->text())))
        return;
    save_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { save_button_->setEnabled(true); });
    const SystemParameters values{stub_box_->isChecked(), icon_size_edit_->text()};
    if (const auto saved = system_parameters::save(session_, values); !saved) {
        show_failure(saved.error());
        return;
    }
    if (const auto side = system_parameters::icon_side(values.icon_size))
        emit icon_size_changed(*side);
    show_message(kSaved);
}
