#include "settings/item_deletion.h"

#include "app/messages.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "settings/manager_password_window.h"
#include "settings/settings_save.h"

#include <QTreeWidget>

namespace {
const QString kItemName = QStringLiteral("项目名称");

// Every local record of this item of this store; records of other stores stay.
void delete_local_item(const QString& name, const QString& account, const QString& store) {
    LocalTable table;
    if (!table.open(local_table_path(table_names::item_settings), table_password()))
        return;
    for (bool current = table.go_to(1); current;) {
        const bool match = table.field(kItemName) == name && is_store_record(table, account, store);
        // Removing makes the next record current.
        current = match ? table.remove_current() && table.current_number() > 0 : table.skip();
    }
}

bool delete_item(const QString& name) {
    if (!runtime().offline_mode && !connect_server())
        return false;
    const QString account = runtime().store_account, store = runtime().store_name;
    WriteOperation operation;
    operation.add(123, identity_fields() + QStringList{name});
    add_operation_log(operation, QStringLiteral("项目删除:") + name, QStringLiteral("项目删除-") + name,
                      QStringLiteral("0"), QStringLiteral("系统设置"));
    if (runtime().offline_mode)
        operation.after_commit([=] { delete_local_item(name, account, store); });
    const bool applied = operation.commit();
    disconnect_server();
    if (!applied)
        report_request_failure();
    return applied;
}
} // namespace

void delete_selected_item(QTreeWidget& list) {
    if (!confirm_manager_password(&list)) {
        show_message(QStringLiteral("密码验证错误！删除失败"));
        return;
    }
    QTreeWidgetItem* row = list.selectedItems().value(0);
    // An empty name would also match the voucher rows, whose item name is empty.
    if (!row || row->text(0).isEmpty()) {
        show_message(QStringLiteral("请先选择要删除的项目！"));
        return;
    }
    if (!delete_item(row->text(0)))
        return;
    delete row;
    show_message(QStringLiteral("项目删除成功！如项目和某会员卡挂钩该卡片将不能正常使用，您可重新添加此项目即可！"));
}

bool ticket_refund_allowed(const QString& verification_text) {
    if (verification_text != QStringLiteral("已验证"))
        return true;
    show_message(QStringLiteral("该票已经验证过，无法退款！"));
    return false;
}
