#include "staff/staff_window.h"

#include "app/field_checks.h"
#include "app/list_highlight.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "data/store_session.h"
#include "platform/help_link.h"
#include "sales/manager_password_window.h"
#include "sales/staff_store.h"
#include "staff/staff_list_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QStringList kColumns{QStringLiteral("姓名"), QStringLiteral("职务"), QStringLiteral("用户名"),
                           QStringLiteral("授权门店")};
constexpr int kNameColumn = 0, kPostColumn = 1, kUserColumn = 2;

StaffRecord record_of(const QTreeWidgetItem& row) {
    return {row.text(kUserColumn), row.text(kNameColumn), row.text(kPostColumn), row.text(3)};
}
} // namespace

StaffWindow::StaffWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), user_box_(new QLineEdit), password_box_(new QLineEdit),
      name_box_(new QLineEdit), post_box_(new QComboBox), manager_password_box_(new QLineEdit),
      mode_label_(new QLabel(kAddMode)), save_button_(new QPushButton(QStringLiteral("保存"))),
      delete_button_(new QPushButton(QStringLiteral("删除"))), search_box_(new QLineEdit),
      find_button_(new QPushButton(QStringLiteral("查找"))), staff_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("员工管理"));
    resize(640, 480);
    password_box_->setEchoMode(QLineEdit::Password);
    manager_password_box_->setEchoMode(QLineEdit::Password);
    post_box_->addItems({QStringLiteral("员工"), kManagerPost});
    mode_label_->setObjectName(QStringLiteral("mode"));
    search_box_->setPlaceholderText(QStringLiteral("员工姓名"));
    staff_list_->setColumnCount(int(kColumns.size()));
    staff_list_->setHeaderLabels(kColumns);
    staff_list_->setRootIsDecorated(false);
    auto* help_button = new QPushButton(QStringLiteral("帮助视频"));
    for (QPushButton* button : {save_button_, delete_button_, find_button_, help_button})
        button->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("状态："), mode_label_);
    form->addRow(QStringLiteral("用户名："), user_box_);
    form->addRow(QStringLiteral("密码："), password_box_);
    form->addRow(QStringLiteral("姓名："), name_box_);
    form->addRow(QStringLiteral("职务："), post_box_);
    form->addRow(QStringLiteral("管理密码："), manager_password_box_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_button_);
    buttons->addWidget(delete_button_);
    buttons->addStretch();
    buttons->addWidget(help_button);
    auto* search = new QHBoxLayout;
    search->addWidget(search_box_, 1);
    search->addWidget(find_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addLayout(search);
    layout->addWidget(staff_list_, 1);

    connect(save_button_, &QPushButton::clicked, this, &StaffWindow::save_staff);
    connect(delete_button_, &QPushButton::clicked, this, &StaffWindow::delete_staff);
    connect(find_button_, &QPushButton::clicked, this, &StaffWindow::find_staff_by_name);
    connect(help_button, &QPushButton::clicked, this, [] { open_help_link(QStringLiteral("help/staff_video")); });
    connect(staff_list_, &QTreeWidget::itemActivated, this, &StaffWindow::edit_row);
    load_staff_list();
}

void StaffWindow::load_staff_list() {
    reset_list_cell_colours(*staff_list_);
    staff_list_->clear();
    editing_row_ = nullptr;
    mode_label_->setText(kAddMode);
    const auto staff = staff_list::list(session_);
    if (!staff) {
        show_failure(staff.error());
        return;
    }
    for (const StaffRecord& member : *staff)
        append_row({member.name, member.post, member.user, member.store});
}

void StaffWindow::save_staff() {
    if (mode_label_->text() == kAddMode)
        add_staff();
    else
        modify_staff();
}

// Checked in this order; only the first empty box is reported.
bool StaffWindow::add_fields_complete() {
    return !refuse_empty(user_box_, QStringLiteral("请输入新增用户名"))
        && !refuse_empty(password_box_, QStringLiteral("请输入新增账号密码"))
        && !refuse_empty(name_box_, QStringLiteral("请输入新增人员姓名"))
        && !refuse_empty(manager_password_box_, QStringLiteral("请输入管理密码！"));
}

bool StaffWindow::modify_fields_complete() {
    return !refuse_empty(user_box_, QStringLiteral("请输入修改用户名"))
        && !refuse_empty(password_box_, QStringLiteral("请输入密码"))
        && !refuse_empty(name_box_, QStringLiteral("请输入修改人员的姓名"))
        && !refuse_empty(manager_password_box_, QStringLiteral("请输入管理密码！"));
}

void StaffWindow::add_staff() {
    if (!add_fields_complete() || !offline_guard(session_, kOfflineFeatureRefused))
        return;
    save_button_->setEnabled(false);
    const NewStaff staff{user_box_->text(), password_box_->text(), name_box_->text(), post_box_->currentText()};
    const auto added = staff_list::add(session_, staff, manager_password_box_->text());
    if (added) {
        show_message(QStringLiteral("新增员工成功！"));
        append_row({staff.name, staff.post, staff.account, session_.store});
        clear_boxes();
    } else {
        show_failure(added.error());
    }
    save_button_->setEnabled(true);
}

void StaffWindow::modify_staff() {
    if (!modify_fields_complete() || !offline_guard(session_, kOfflineFeatureRefused))
        return;
    save_button_->setEnabled(false);
    const NewStaff staff{user_box_->text(), password_box_->text(), name_box_->text(), post_box_->currentText()};
    const auto changed = staff_list::modify(session_, editing_row_->text(kUserColumn), staff, manager_password_box_->text());
    if (changed) {
        show_message(QStringLiteral("修改员工信息成功！"));
        const QStringList cells{staff.name, staff.post, staff.account, session_.store};
        for (int column = 0; column < cells.size(); ++column)
            editing_row_->setText(column, cells[column]);
        editing_row_ = nullptr;
        clear_boxes();
        mode_label_->setText(kAddMode);
    } else {
        show_failure(changed.error());
    }
    save_button_->setEnabled(true);
}

void StaffWindow::delete_staff() {
    QTreeWidgetItem* row = staff_list_->currentItem();
    if (!row || !row->isSelected() || row->text(kNameColumn).isEmpty()) {
        show_message(QStringLiteral("请选中某个要删除的人！"));
        return;
    }
    if (!admin_gate_passed(session_, this))
        return;
    delete_button_->setEnabled(false);
    const auto deleted = staff_list::remove(session_, record_of(*row));
    if (deleted) {
        show_message(QStringLiteral("删除成功！"));
        if (row == editing_row_) {
            editing_row_ = nullptr;
            clear_boxes();
            mode_label_->setText(kAddMode);
        }
        delete row;
    } else {
        show_failure(deleted.error());
    }
    delete_button_->setEnabled(true);
}

void StaffWindow::find_staff_by_name() {
    const QString name = search_box_->text();
    if (refuse_empty(search_box_, QStringLiteral("请输入查找姓名！")))
        return;
    find_button_->setEnabled(false);
    reset_list_cell_colours(*staff_list_);
    for (int row = 0; row < staff_list_->topLevelItemCount(); ++row)
        if (staff_list_->topLevelItem(row)->text(kNameColumn) == name)
            highlight_list_row(*staff_list_, row, int(kColumns.size()));
    find_button_->setEnabled(true);
}

void StaffWindow::edit_row(QTreeWidgetItem* row) {
    editing_row_ = row;
    user_box_->setText(row->text(kUserColumn));
    password_box_->clear();
    name_box_->setText(row->text(kNameColumn));
    // A post of another list (an older desk's) is kept, not turned into one of ours.
    if (post_box_->findText(row->text(kPostColumn)) < 0)
        post_box_->addItem(row->text(kPostColumn));
    post_box_->setCurrentText(row->text(kPostColumn));
    manager_password_box_->clear();
    mode_label_->setText(QStringLiteral("修改"));
    password_box_->setFocus();
}

void StaffWindow::clear_boxes() {
    for (QLineEdit* box : {user_box_, password_box_, name_box_, manager_password_box_})
        box->clear();
}

void StaffWindow::append_row(const QStringList& cells) { staff_list_->addTopLevelItem(new QTreeWidgetItem(cells)); }

void open_staff_window(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    StaffWindow window(session, parent);
    window.exec();
}
