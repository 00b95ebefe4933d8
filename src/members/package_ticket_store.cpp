#include "members/package_ticket_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kLogType = QStringLiteral("系统设置");

NamedFields ticket_fields(const PackageTicket& ticket) {
    return {{item_columns::ticket_name, ticket.name},
            {item_columns::ticket_amount, ticket.amount},
            {item_columns::ticket_items, ticket.items}};
}

Result<void> commit_online(WriteOperation& operation) {
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}
} // namespace

namespace package_tickets {

QString items_text(const QStringList& item_names) {
    QString text;
    for (const QString& name : item_names)
        text += name + QStringLiteral("丨");
    return text;
}

Result<QList<PackageTicket>> list(StoreSession& session) {
    const auto reply = query_once(session, command::package_tickets);
    if (!reply)
        return std::unexpected(reply.error());
    QList<PackageTicket> tickets;
    for (int row = 0; row < reply->record_count(); ++row)
        tickets << PackageTicket{reply->field_of(row, item_columns::ticket_name),
                                 reply->field_of(row, item_columns::ticket_amount),
                                 reply->field_of(row, item_columns::ticket_items)};
    return tickets;
}

Result<void> add(StoreSession& session, const PackageTicket& ticket) {
    WriteOperation operation(session);
    operation.add(command::add_package_ticket, ticket_fields(ticket));
    add_operation_log(operation, QStringLiteral("增加套票:") + ticket.name, QStringLiteral("增加套票-") + ticket.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QStringList row = new_store_row(session, table_names::item_settings,
                                          {{item_columns::ticket_name, ticket.name},
                                           {item_columns::ticket_amount, ticket.amount},
                                           {item_columns::ticket_items, ticket.items}});
    operation.after_commit([row] { (void)append_local_row(table_names::item_settings, row); });
    return commit_online(operation);
}

Result<void> remove(StoreSession& session, const PackageTicket& ticket) {
    WriteOperation operation(session);
    operation.add(command::delete_package_ticket, ticket_fields(ticket));
    add_operation_log(operation, QStringLiteral("删除套票:") + ticket.name, QStringLiteral("删除套票-") + ticket.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QList<FieldValue> filter = store_filter(
        session, {{item_columns::ticket_name, ticket.name}, {item_columns::ticket_amount, ticket.amount}});
    operation.after_commit([filter] { (void)delete_local_rows(table_names::item_settings, filter); });
    return commit_online(operation);
}

} // namespace package_tickets
