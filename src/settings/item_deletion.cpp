#include "settings/item_deletion.h"

#include "app/messages.h"
#include "sales/manager_password_window.h"
#include "settings/item_store.h"

#include <QTreeWidget>

void delete_selected_item(StoreSession& session, QTreeWidget& list) {
    if (!admin_gate_passed(session, &list))
        return;
    QTreeWidgetItem* row = list.selectedItems().value(0);
    // An empty name would also match the voucher rows, whose item name is empty.
    if (!row || row->text(0).isEmpty()) {
        show_message(QStringLiteral("请先选择要删除的项目！"));
        return;
    }
    if (const auto deleted = items::remove(session, row->text(0)); !deleted) {
        show_failure(deleted.error());
        return;
    }
    delete row;
    show_message(QStringLiteral("项目删除成功！如项目和某会员卡挂钩该卡片将不能正常使用，您可重新添加此项目即可！"));
}
