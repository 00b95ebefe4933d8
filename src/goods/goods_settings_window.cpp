#include "goods/goods_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "goods/goods_form.h"
#include "sales/staff_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kNameColumn = 4;
constexpr int kStockColumn = 6;

QStringList row_values(const QTreeWidgetItem* row) {
    QStringList values;
    for (int column = 0; column < 9; ++column)
        values << row->text(column);
    return values;
}
} // namespace

GoodsSettingsWindow::GoodsSettingsWindow(StoreSession& session, QTreeWidgetItem* row, QComboBox* categories,
                                         QTreeWidget* list, QWidget* parent)
    : QDialog(parent), session_(session), row_(row), categories_(categories), list_(list), form_(new GoodsForm),
      password_box_(new QLineEdit), save_button_(new QPushButton(QStringLiteral("保存修改"))) {
    setWindowTitle(QStringLiteral("商品设置"));
    setMinimumWidth(460);
    password_box_->setEchoMode(QLineEdit::Password);
    save_button_->setAutoDefault(false);
    const int row_count = form_->grid()->rowCount();
    form_->grid()->addWidget(new QLabel(QStringLiteral("管理密码")), row_count, 0);
    form_->grid()->addWidget(password_box_, row_count, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addWidget(save_button_, 0, Qt::AlignRight);
    connect(save_button_, &QPushButton::clicked, this, &GoodsSettingsWindow::goods_settings_save);

    for (int i = 0; i < categories_->count(); ++i)
        form_->category_box()->addItem(categories_->itemText(i));
    form_->fill(GoodsRecord::from_values(row_values(row_)));
    shown_stock_ = row_->text(kStockColumn);
}

void GoodsSettingsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The box being typed in hands its text over before the save reads it.
        save_button_->setFocus();
        goods_settings_save();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool GoodsSettingsWindow::name_held_by_other(const QString& name) const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i) != row_ && list_->topLevelItem(i)->text(kNameColumn) == name)
            return true;
    return false;
}

void GoodsSettingsWindow::goods_settings_save() {
    const GoodsForm& form = *form_;
    const bool with_bar_code = form.with_bar_code();
    if (refuse_empty(password_box_, QStringLiteral("请输入管理密码！"))
        || refuse_empty(form.name_box(), QStringLiteral("请输入商品名称！"))
        || refuse_empty(form.price_box(), QStringLiteral("请输入商品单价！"))
        || refuse_empty(form.stock_box(), QStringLiteral("请输入商品库存！"))
        || (with_bar_code && refuse_empty(form.bar_code_box(), QStringLiteral("条码类商品必须输入条码！")))
        || refuse_when(!with_bar_code && form.category_box()->currentText().isEmpty(), form.category_box(),
                       QStringLiteral("请输入类目！"))
        || form.refuse_typed_values())
        return;
    save_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { save_button_->setEnabled(true); });
    const GoodsRecord record = form.record();
    if (const auto approved = staff::check_manager_post(session_, password_box_->text()); !approved) {
        show_failure(approved.error());
        return;
    }
    add_category(categories_, record.category);
    // A rename onto another goods' name is refused, not only a name borne twice.
    if (refuse_when(name_held_by_other(record.name), form.name_box(), QStringLiteral("商品名称设置重复！")))
        return;
    if (const auto changed = goods::change_record(session_, row_->text(kNameColumn), shown_stock_, record); !changed) {
        show_failure(changed.error());
        return;
    }
    const QStringList values = record.values();
    for (int column = 0; column < values.size(); ++column)
        row_->setText(column, values[column]);
    show_message(QStringLiteral("商品修改成功！"));
    accept();
}
