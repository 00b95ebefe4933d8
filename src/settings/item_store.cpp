/*
 * Lists, adds, changes and deletes the store's service items on the server and repeats each write
 * in the local item table. Adding and changing share write_item, which sends the item and its log
 * line as one operation and runs the given local step after the commit; deleting builds its own
 * operation. Each write closes the connection before it returns.
 */
#include "settings/item_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kLogType = QStringLiteral("系统设置");

// Used for the server request and for the local row alike, so both get the same columns.
QList<FieldValue> item_values(const ServiceItem& item) {
    return {{item_columns::item_name, item.name},
            {item_columns::item_price, item.price},
            {item_columns::item_discount, item.discount}};
}

QString item_log_text(const ServiceItem& item) {
    // An item "A" with price 30 and discount 8 gives "A 价格:30 折扣:8".
    return item.name + QStringLiteral(" 价格:") + item.price + QStringLiteral(" 折扣:") + item.discount;
}

// The item write with its log line ("action:" on the server, "action-" locally, both kept) and the local
// step, applied together; the connection is closed afterwards.
Result<void> write_item(StoreSession& session, int command, NamedFields request, const QString& action,
                        const ServiceItem& item, std::function<Result<void>()> local_step) {
    WriteOperation operation(session);
    // Adds the item's values to the fields the caller gave. change passes the old name under a key
    // of its own, so it stands beside the new name.
    for (const FieldValue& value : item_values(item))
        request.insert(value.field, value.value);
    operation.add(command, request);
    add_operation_log(operation, action + QStringLiteral(":") + item_log_text(item),
                      action + QStringLiteral("-") + item_log_text(item), QStringLiteral("0"), kLogType,
                      LocalLogRow::always);
    Result<void> mirrored;
    // The callback refers to mirrored and local_step in this call, so it must not run after
    // write_item has returned.
    operation.after_commit([&] { mirrored = local_step(); });
    const auto applied = operation.commit();
    disconnect_server();
    // A failed commit comes first. After a good one the local step's error is returned, although
    // the item is already committed.
    return applied ? mirrored : applied;
}
} // namespace

namespace items {

Result<QList<ServiceItem>> list(StoreSession& session) {
    const auto reply = query_once(session, command::item_list);
    if (!reply)
        return std::unexpected(reply.error());
    QList<ServiceItem> items;
    for (int row = 0; row < reply->record_count(); ++row)
        items << ServiceItem{reply->field_of(row, item_columns::item_name),
                             reply->field_of(row, item_columns::item_price),
                             reply->field_of(row, item_columns::item_discount)};
    return items;
}

Result<void> add(StoreSession& session, const ServiceItem& item) {
    const QStringList row = new_store_row(session, table_names::item_settings, item_values(item));
    // There are no extra request fields; the row is copied into the step, which needs nothing else
    // from here.
    return write_item(session, command::add_item, {}, QStringLiteral("项目设置"), item,
                      [row] { return append_local_row(table_names::item_settings, row); });
}

Result<void> change(StoreSession& session, const QString& old_name, const ServiceItem& item) {
    // The local row still carries the old name when the step runs, so the filter has to look for
    // that one.
    const QList<FieldValue> old_item = store_filter(session, {{item_columns::item_name, old_name}});
    return write_item(session, command::change_item, {{QStringLiteral("原项目名称"), old_name}},
                      QStringLiteral("项目修改"), item, [old_item, item]() -> Result<void> {
                          const auto changed =
                              modify_local_rows(table_names::item_settings, old_item, item_values(item));
                          // Passes on only success or the error, because the step has to return
                          // Result<void>.
                          return changed ? Result<void>() : std::unexpected(changed.error());
                      });
}

Result<void> remove(StoreSession& session, const QString& name) {
    WriteOperation operation(session);
    operation.add(command::delete_item, {{item_columns::item_name, name}});
    add_operation_log(operation, QStringLiteral("项目删除:") + name, QStringLiteral("项目删除-") + name,
                      QStringLiteral("0"), QStringLiteral("系统设置"));
    // Online too, so that offline the item is never sold again.
    const QList<FieldValue> filter = store_filter(session, {{item_columns::item_name, name}});
    // The filter is held by value. The local result is dropped, so what remove returns speaks for
    // the commit alone.
    operation.after_commit([filter] { (void)delete_local_rows(table_names::item_settings, filter); });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace items
