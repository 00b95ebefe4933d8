/*
 * Reads card types from the server or from the store's local rows, and writes additions and
 * deletions as one operation together with a log entry. Both read paths collect cells in the order
 * of one field list, so a single converter turns them into card types. A write queues its request
 * and log entry, registers the local row change to follow the commit, then commits and drops the
 * connection. Read errors reach the caller unchanged.
 */
#include "members/card_type_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
const QString kLogType = QStringLiteral("系统设置");
// In CardType order.
const QStringList kCardTypeFields{item_columns::type_name,
                                  item_columns::type_price,
                                  item_columns::type_in_store_discount,
                                  item_columns::type_promotion_discount,
                                  item_columns::type_items,
                                  item_columns::type_term,
                                  item_columns::card_kind};

// The cells fill the members by position, so kCardTypeFields and the members of CardType must keep
// the same order. The first six cells have to be present; value(6) gives an empty kind when the
// list is shorter.
CardType card_type_of(const QStringList& values) {
    return {values[0], values[1], values[2], values[3], values[4], values[5], values.value(6)};
}

// The fields of a card type by name, as the local table and the requests hold them.
QList<FieldValue> card_type_values(const CardType& type) {
    // The kind is left out: for the server the choice of add command expresses it, and add()
    // appends it to the local row itself. Deletion matches on exactly these six cells.
    return {{item_columns::type_name, type.name},
            {item_columns::type_price, type.price},
            {item_columns::type_in_store_discount, type.in_store_discount},
            {item_columns::type_promotion_discount, type.promotion_discount},
            {item_columns::type_items, type.included_items},
            {item_columns::type_term, type.months}};
}

NamedFields named_fields(const QList<FieldValue>& values) {
    NamedFields fields;
    for (const FieldValue& value : values)
        fields.insert(value.field, value.value);
    return fields;
}

Result<QList<CardType>> local_card_types(const StoreSession& session, QList<FieldValue> conditions = {}) {
    const auto rows = read_local_rows(table_names::item_settings, kCardTypeFields, store_filter(session, conditions));
    if (!rows)
        return std::unexpected(rows.error());
    QList<CardType> types;
    // Rows of this table without a type name describe no card type, so they are dropped. Cell 0 is
    // the name because kCardTypeFields starts with it.
    for (const QStringList& row : *rows)
        if (!row[0].isEmpty())
            types << card_type_of(row);
    return types;
}

// The reply's rows as card types; fields the command does not send stay empty.
Result<QList<CardType>> server_card_types(StoreSession& session, int command, const NamedFields& values = {}) {
    const auto reply = query_once(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    QList<CardType> types;
    for (int row = 0; row < reply->record_count(); ++row) {
        QStringList cells;
        for (const QString& field : kCardTypeFields)
            cells << reply->field_of(row, field);
        types << card_type_of(cells);
    }
    return types;
}

// Any kind other than the first two, an empty one included, ends up as a period card.
int add_command(const QString& kind) {
    if (kind == kCardKinds[0])
        return command::add_count_card_type;
    return kind == kCardKinds[1] ? command::add_stored_value_card_type : command::add_period_card_type;
}

Result<void> commit_online(WriteOperation& operation) {
    // The result is kept first, so the connection is dropped after a failed commit as well as
    // after a successful one.
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}
} // namespace

namespace card_types {

Result<QList<CardType>> list(StoreSession& session) {
    return session.offline ? local_card_types(session) : server_card_types(session, command::card_types);
}

Result<QList<CardType>> listed(StoreSession& session) {
    return server_card_types(session, command::card_type_list);
}

Result<std::optional<CardType>> named(StoreSession& session, const QString& name) {
    // Offline the name becomes one more condition on the local rows; online it is the request's
    // only field.
    auto types = session.offline ? local_card_types(session, {{item_columns::type_name, name}})
                                 : server_card_types(session, command::card_type_by_name,
                                                     {{item_columns::type_name, name}});
    if (!types)
        return std::unexpected(types.error());
    // An empty name is turned down only after the read, so a failed read still comes back as an
    // error rather than as "none". With several matches the first row counts.
    if (types->isEmpty() || name.isEmpty())
        return std::nullopt;
    CardType type = types->first();
    // The name asked for is written back, since the reply may leave that field empty.
    type.name = name;
    return type;
}

Result<bool> exists(StoreSession& session, const QString& name) {
    if (session.offline) {
        const auto type = named(session, name);
        // The explicit Result<bool> gives both branches of the conditional a common type.
        return type ? Result<bool>(type->has_value()) : std::unexpected(type.error());
    }
    const auto types =
        server_card_types(session, command::card_type_exists, {{item_columns::type_name, name}});
    if (!types)
        return std::unexpected(types.error());
    // A returned row alone is not enough: its name cell must be filled too. One row with an empty
    // name therefore means false.
    return !name.isEmpty() && !types->isEmpty() && !types->first().name.isEmpty();
}

Result<QStringList> service_item_names(StoreSession& session) {
    const auto reply = query_once(session, command::item_names);
    if (!reply)
        return std::unexpected(reply.error());
    QStringList names;
    for (int row = 0; row < reply->record_count(); ++row)
        names << reply->field_of(row, item_columns::item_name);
    return names;
}

Result<void> add(StoreSession& session, const CardType& type) {
    const QList<FieldValue> values = card_type_values(type);
    WriteOperation operation(session);
    operation.add(add_command(type.kind), named_fields(values));
    add_operation_log(operation, QStringLiteral("卡种设置:") + type.name, QStringLiteral("卡种设置-") + type.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    const QStringList row = new_store_row(session, table_names::item_settings,
                                          values + QList<FieldValue>{{item_columns::card_kind, type.kind}});
    // The row is built before the commit and captured by value. The outcome of the local append is
    // discarded, so the caller sees only the result of the commit.
    operation.after_commit([row] { (void)append_local_row(table_names::item_settings, row); });
    return commit_online(operation);
}

Result<void> remove(StoreSession& session, const CardType& type) {
    const QList<FieldValue> values = card_type_values(type);
    WriteOperation operation(session);
    operation.add(command::delete_card_type, named_fields(values));
    add_operation_log(operation, QStringLiteral("卡种删除:") + type.name, QStringLiteral("卡种删除-") + type.name,
                      QStringLiteral("0"), kLogType, LocalLogRow::always);
    // All six cells are conditions, not just the name. Of two types with the same name priced 100
    // and 200, deleting the first leaves the local row of the second.
    const QList<FieldValue> filter = store_filter(session, values);
    operation.after_commit([filter] { (void)delete_local_rows(table_names::item_settings, filter); });
    return commit_online(operation);
}

} // namespace card_types
