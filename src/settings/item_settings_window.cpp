/*
 * Runs a window with three tabs: a start page leading to the others, a page to add service items
 * and a page to change them. Adding and changing take the same path: the boxes are checked, then
 * the manager password, then the item is written and both lists are read again. Selecting a row in
 * the change list copies it into the boxes, while the row itself still tells which item is
 * changed. Enter does the work of the open page's confirm button. Offline the window is refused
 * before it opens.
 */
#include "settings/item_settings_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/field_rules.h"
#include "core/name_rules.h"
#include "sales/manager_password_window.h"
#include "settings/item_deletion.h"
#include "settings/item_store.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kDiscountHint = QStringLiteral(
    "项目折扣表示该项目在非会员收费的时候是否打折，填写10表示不打折，填写5表示按照5折收取！方便您搞活动的时候设置！");

// Takes the texts as typed, so fields_complete has to pass before the result is written.
ServiceItem item_of(const ItemFields& fields) {
    return {fields.name->text(), fields.price->text(), fields.discount->text()};
}

QPushButton* plain_button(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false); // Enter is the window's own key
    return button;
}

QTreeWidget* item_list_widget() {
    auto* list = new QTreeWidget;
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("项目名称"), QStringLiteral("项目价格"), QStringLiteral("项目折扣")});
    list->setRootIsDecorated(false);
    return list;
}
} // namespace

// Buttons and lists exist before the body runs because make_item_page places them; the text boxes
// are made by make_item_page itself. The items are loaded last, when both lists are in place.
ItemSettingsWindow::ItemSettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), tabs_(new QTabWidget), add_button_(plain_button(QStringLiteral("新增"))),
      change_button_(plain_button(QStringLiteral("修改"))), add_list_(item_list_widget()),
      change_list_(item_list_widget()), add_delete_(plain_button(QStringLiteral("删除"))),
      change_delete_(plain_button(QStringLiteral("删除"))) {
    setWindowTitle(QStringLiteral("项目设置"));
    // The tabs must be added in the order of the Page values, 0, 1 and 2, because those values are
    // used as tab indexes.
    tabs_->addTab(make_type_page(), QStringLiteral("类型"));
    tabs_->addTab(make_item_page(add_fields_, add_button_, add_list_, add_delete_), QStringLiteral("设置项目"));
    tabs_->addTab(make_item_page(change_fields_, change_button_, change_list_, change_delete_),
                  QStringLiteral("项目修改"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    connect(add_button_, &QPushButton::clicked, this, &ItemSettingsWindow::add_item);
    connect(change_button_, &QPushButton::clicked, this, &ItemSettingsWindow::item_settings_edit);
    connect(add_delete_, &QPushButton::clicked, this, [this] { delete_item_of(add_list_); });
    connect(change_delete_, &QPushButton::clicked, this, [this] { delete_item_of(change_list_); });
    connect(change_list_, &QTreeWidget::itemSelectionChanged, this, &ItemSettingsWindow::show_selected_item);
    resize(520, 460);
    load_item_list();
}

QWidget* ItemSettingsWindow::make_type_page() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    for (const auto& [caption, target] : {std::pair{QStringLiteral("新增项目"), add_page},
                                         std::pair{QStringLiteral("修改项目"), change_page}}) {
        QPushButton* button = plain_button(caption);
        button->setMinimumSize(140, 80);
        // target is captured by value, since the loop's pair is gone by the time the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, target] { tabs_->setCurrentIndex(target); });
        layout->addWidget(button);
    }
    return page;
}

QWidget* ItemSettingsWindow::make_item_page(ItemFields& fields, QPushButton* confirm, QTreeWidget* list,
                                            QPushButton* remove) {
    // Fills the caller's member, add_fields_ or change_fields_, in the order name, price,
    // discount, password. The layouts below give the boxes their parent.
    fields = {new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit};
    fields.password->setEchoMode(QLineEdit::Password);
    QPushButton* hint = plain_button(QStringLiteral("?"));
    hint->setFixedWidth(28);
    connect(hint, &QPushButton::clicked, this, [] { show_tip(kDiscountHint); });
    auto* discount_row = new QHBoxLayout;
    discount_row->addWidget(fields.discount);
    discount_row->addWidget(hint);

    auto* group = new QGroupBox(QStringLiteral("项目设置"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("项目名称："), fields.name);
    form->addRow(QStringLiteral("项目价格："), fields.price);
    form->addRow(QStringLiteral("项目折扣："), discount_row);
    form->addRow(QStringLiteral("管理员密码："), fields.password);
    form->addRow(confirm);

    QPushButton* back = plain_button(QStringLiteral("返回"));
    connect(back, &QPushButton::clicked, this, [this] { tabs_->setCurrentIndex(type_page); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(back);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    // The stretch factor gives the list the spare height when the window grows.
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    return page;
}

void ItemSettingsWindow::load_item_list() {
    // Cleared before the request, so a failed read leaves both lists empty instead of showing old
    // items.
    add_list_->clear();
    change_list_->clear();
    const auto items = items::list(session_);
    if (!items) {
        show_failure(items.error());
        return;
    }
    // A tree item belongs to one tree, so each list gets its own. Columns 0, 1 and 2 are name,
    // price and discount; show_selected_item and the deletion read them by these numbers.
    for (const ServiceItem& item : *items)
        for (QTreeWidget* list : {add_list_, change_list_})
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{item.name, item.price, item.discount}));
}

// Expects four messages in the order name, price, discount, password. The chain stops at the first
// refusal, so later boxes are not looked at and only one message appears.
bool ItemSettingsWindow::fields_complete(const ItemFields& fields, const QStringList& empty_messages) {
    // A price that is no amount of money and a discount that is no number from 0 to 10 count as not entered.
    return !refuse_empty(fields.name, empty_messages[0])
        && !refuse_given(fields.name, item_name_refusal(fields.name->text()))
        && !refuse_unruled(fields.price, kMoneyRule, empty_messages[1])
        && !refuse_unruled(fields.discount, kDiscountRule, empty_messages[2])
        && !refuse_empty(fields.password, empty_messages[3]);
}

void ItemSettingsWindow::add_item() {
    add_button_->setEnabled(false);
    // Enables the button again on every way out, the refusals included.
    const auto enable_again = qScopeGuard([this] { add_button_->setEnabled(true); });
    // The order matters: the password is checked only when the boxes are complete, and the item is
    // written only when the password was accepted. A step that fails leaves the boxes as typed.
    if (!fields_complete(add_fields_, {QStringLiteral("请输入项目名称！"), QStringLiteral("请输入项目价格！"),
                                       QStringLiteral("请输入项目折扣！不打折请输入10"),
                                       QStringLiteral("请输入管理员密码！")})
        || !manager_password_accepted(session_, add_fields_.password->text())
        || !passed(items::add(session_, item_of(add_fields_))))
        return;
    // The password is cleared too, so the next item needs it typed again.
    for (QLineEdit* field : {add_fields_.name, add_fields_.price, add_fields_.discount, add_fields_.password})
        field->clear();
    show_message(QStringLiteral("项目新增成功！"));
    load_item_list();
}

void ItemSettingsWindow::item_settings_edit() {
    change_button_->setEnabled(false);
    const auto enable_again = qScopeGuard([this] { change_button_->setEnabled(true); });
    // An empty list gets its own message, since asking for a selection would not help there.
    if (change_list_->topLevelItemCount() == 0) {
        show_message(QStringLiteral("您还没有设置过任何项目，请移步新增项目"));
        return;
    }
    // value(0) gives a null pointer when nothing is selected, where first() would need a row.
    const QTreeWidgetItem* selected = change_list_->selectedItems().value(0);
    if (!selected) {
        show_message(QStringLiteral("请先选择要修改的项目！"));
        return;
    }
    if (!fields_complete(change_fields_, {QStringLiteral("请输入要修改的项目名称！"),
                                          QStringLiteral("请输入要修改的项目价格！"),
                                          QStringLiteral("请输入要修改的项目折扣！不打折请输入10"),
                                          QStringLiteral("请输入管理员密码！")}))
        return;
    // The name comes from the list and not from the box: to rename "A" to "B", "A" finds the item
    // and "B" goes along as its new name. It is copied because load_item_list deletes the row.
    const QString old_name = selected->text(0);
    if (!manager_password_accepted(session_, change_fields_.password->text())
        || !passed(items::change(session_, old_name, item_of(change_fields_))))
        return;
    // The other boxes keep the new values; reloading leaves them alone because show_selected_item
    // ignores an empty selection.
    change_fields_.password->clear();
    show_message(QStringLiteral("项目修改成功！"));
    load_item_list();
}

void ItemSettingsWindow::show_selected_item() {
    const QTreeWidgetItem* selected = change_list_->selectedItems().value(0);
    // The signal also comes when a selection is lost, and the boxes then keep their text.
    if (!selected)
        return;
    change_fields_.name->setText(selected->text(0));
    change_fields_.price->setText(selected->text(1));
    change_fields_.discount->setText(selected->text(2));
}

// The other list shows the same items, so both are read again afterwards.
void ItemSettingsWindow::delete_item_of(QTreeWidget* list) {
    // The lists are read again even when the deletion was refused or failed.
    delete_selected_item(session_, *list);
    load_item_list();
}

void ItemSettingsWindow::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the one on the number pad. Other keys go to
    // QDialog, so Escape still closes the window.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter ends here on the start page and is not passed on to QDialog.
    if (tabs_->currentIndex() == type_page)
        return;
    // The focus moves before the action, so a focus set while the action runs is the one that
    // stays.
    focusNextChild();
    if (tabs_->currentIndex() == change_page)
        item_settings_edit();
    else
        add_item();
}

void open_item_settings_window(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineFeatureRefused))
        return;
    ItemSettingsWindow window(session, parent);
    window.exec();
}
