#include "settings/item_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kItemName = QStringLiteral("项目名称");
} // namespace

Result<void> delete_item(StoreSession& session, const QString& name) {
    WriteOperation operation(session);
    operation.add(command::delete_item, {{kItemName, name}});
    add_operation_log(operation, QStringLiteral("项目删除:") + name, QStringLiteral("项目删除-") + name,
                      QStringLiteral("0"), QStringLiteral("系统设置"));
    if (session.offline) {
        const QList<FieldValue> filter = store_filter(session, {{kItemName, name}});
        operation.after_commit([filter] { (void)delete_local_rows(table_names::item_settings, filter); });
    }
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}
