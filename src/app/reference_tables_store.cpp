#include "app/reference_tables_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include <QHash>

namespace {

// The reply's rows as new local rows of the store, every field of the reply that the table has.
QList<QStringList> store_rows_of(const StoreSession& session, const QString& table, const RecordSet& reply) {
    const QStringList& fields = find_table(table)->fields;
    QList<QStringList> rows;
    for (int row = 0; row < reply.record_count(); ++row) {
        QList<FieldValue> values;
        for (const QString& field : reply.fields())
            if (fields.contains(field) && field != kAccountField && field != kStoreField)
                values.append({field, reply.field_of(row, field)});
        rows.append(new_store_row(session, table, values));
    }
    return rows;
}

Result<void> failed_table(const QString& table, const Failure& failure) {
    return ::failure(QStringLiteral("%1：%2").arg(table, failure.message));
}

// 项目设置表 holds four kinds of rows, each known by its name field; rows of none of them stay.
struct ItemKind {
    int command;
    QString name_field;
};
const QList<ItemKind>& item_kinds() {
    static const QList<ItemKind> kinds{{command::card_types, item_columns::type_name},
                                       {command::cashier_items, item_columns::item_name},
                                       {command::package_tickets, item_columns::ticket_name},
                                       {command::vouchers, item_columns::voucher_name}};
    return kinds;
}

Result<void> refresh_item_settings(StoreSession& session) {
    const QString table = table_names::item_settings;
    const QStringList& fields = find_table(table)->fields;
    QList<QStringList> rows;
    QList<int> name_positions;
    for (const ItemKind& kind : item_kinds()) {
        const auto reply = request_record_set(session, kind.command);
        if (!reply)
            return failed_table(table, reply.error());
        rows += store_rows_of(session, table, *reply);
        name_positions.append(int(fields.indexOf(kind.name_field)));
    }
    const auto of_a_kind = [name_positions](const QStringList& record) {
        for (const int position : name_positions)
            if (!record.value(position).isEmpty())
                return true;
        return false;
    };
    if (auto replaced = replace_store_rows(session, table, of_a_kind, rows); !replaced)
        return failed_table(table, replaced.error());
    return {};
}

// Goods and lockers: the store's rows are the server's.
Result<void> refresh_whole_table(StoreSession& session, int command, const QString& table) {
    const auto reply = request_record_set(session, command);
    if (!reply)
        return failed_table(table, reply.error());
    if (auto replaced = replace_store_rows(session, table, {}, store_rows_of(session, table, *reply)); !replaced)
        return failed_table(table, replaced.error());
    return {};
}

// The store's staff as the server lists them, each with the password hash this desk keeps for them. A
// list without the operator who has just logged in is no list to go by.
Result<void> refresh_staff(StoreSession& session) {
    const QString table = table_names::staff;
    const auto reply = request_record_set(session, command::staff_list);
    if (!reply)
        return failed_table(table, reply.error());
    QList<QStringList> rows = store_rows_of(session, table, *reply);
    const QStringList& fields = find_table(table)->fields;
    const int user = int(fields.indexOf(staff_columns::user_name)),
              password = int(fields.indexOf(staff_columns::password));
    QStringList listed;
    for (int row = 0; row < reply->record_count(); ++row)
        listed << reply->field_of(row, staff_columns::user_name);
    if (!listed.contains(session.operator_account))
        return {};
    const auto local =
        read_local_rows(table, {staff_columns::user_name, staff_columns::password}, store_filter(session));
    if (!local)
        return failed_table(table, local.error());
    QHash<QString, QString> kept_hashes;
    for (const QStringList& row : *local)
        kept_hashes.insert(row[0], row[1]);
    for (QStringList& row : rows)
        row[password] = kept_hashes.value(row[user]);
    if (auto replaced = replace_store_rows(session, table, {}, rows); !replaced)
        return failed_table(table, replaced.error());
    return {};
}

// Hot keys and display settings: one row of the store, whose fields the server gives are set; a store
// the server holds no row for keeps its local one.
Result<void> refresh_store_row(StoreSession& session, int command, const QString& table) {
    const auto reply = request_record_set(session, command);
    if (!reply)
        return failed_table(table, reply.error());
    if (reply->record_count() == 0)
        return {};
    QList<FieldValue> values;
    for (const QString& field : reply->fields())
        if (field != kAccountField && field != kStoreField)
            values.append({field, reply->field_of(0, field)});
    if (auto put = put_store_rows(session, table, values); !put)
        return failed_table(table, put.error());
    return {};
}
} // namespace

namespace reference_tables {

Result<void> refresh(StoreSession& session) {
    // Staff first: who may log in offline matters most.
    Result<void> refreshed = refresh_staff(session);
    if (refreshed)
        refreshed = refresh_item_settings(session);
    if (refreshed)
        refreshed = refresh_whole_table(session, command::goods_list, table_names::goods);
    if (refreshed)
        refreshed = refresh_whole_table(session, command::long_term_lockers, table_names::lockers);
    if (refreshed)
        refreshed = refresh_store_row(session, command::hot_key_row, table_names::hot_keys);
    if (refreshed)
        refreshed = refresh_store_row(session, command::display_settings, table_names::system_settings);
    return refreshed;
}

} // namespace reference_tables
