// System parameters and hot keys.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
const QString kStubField = QStringLiteral("是否出存根");
const QString kIconSizeField = QStringLiteral("图标大小");

// 快捷键设置F1 … 快捷键设置F8, ahead of the store fields.
QStringList hot_key_fields() { return shop_table(table_names::hot_keys).fields.mid(0, 8); }

std::optional<RecordSet> store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields) {
    return context.storage.select_rows(table, fields, store_of(context));
}

// The first row of the store, or no row, with the given fields.
CommandResult first_store_row(CommandContext& context, const TableDefinition& table, const QStringList& fields) {
    const auto rows = store_rows(context, table, fields);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage); // the driver's own text stays in the server log
    if (rows->record_count() == 0)
        return CommandResult::rows(RecordSet(fields, {}));
    return CommandResult::rows(single_row(fields, rows->rows().first()));
}

CommandResult stub_setting(CommandContext& context, const QString& value) {
    return set_store_row(context, shop_table(table_names::system_settings), {{kStubField, value}});
}

// A, S, A, S
CommandResult stub_off(CommandContext& context) { return stub_setting(context, QStringLiteral("否")); }
CommandResult stub_on(CommandContext& context) { return stub_setting(context, QStringLiteral("是")); }

// A, S, A, S, icon size
CommandResult icon_size(CommandContext& context) {
    return set_store_row(context, shop_table(table_names::system_settings), {{kIconSizeField, context.fields[4]}});
}

// A, S, A, S: every item-settings row of the store; the front desk keeps those that name a service item.
CommandResult service_items(CommandContext& context) {
    const auto rows = store_rows(context, shop_table(table_names::item_settings),
                                 {QStringLiteral("项目名称"), QStringLiteral("项目价格"), QStringLiteral("项目折扣")});
    if (!rows)
        return CommandResult::refused(kReadFailedMessage); // the driver's own text stays in the server log
    return CommandResult::rows(*rows);
}

// A, S, A, S
CommandResult hot_key_row(CommandContext& context) {
    return first_store_row(context, shop_table(table_names::hot_keys), hot_key_fields());
}

// A, S, A, S: 授权门店 is empty when the store has no hot-key row yet.
CommandResult hot_key_row_exists(CommandContext& context) {
    return first_store_row(context, shop_table(table_names::hot_keys), {kStoreField});
}

// A, S, A, S: the empty hot-key row, made only when the store has none.
CommandResult create_hot_key_row(CommandContext& context) {
    const auto rows = store_rows(context, shop_table(table_names::hot_keys), {kStoreField});
    if (!rows || (rows->record_count() == 0 && !insert_store_row(context, shop_table(table_names::hot_keys), {})))
        return CommandResult::refused(kSettingFailedMessage);
    return {};
}

// A, S, F1 … F8, A, S
CommandResult save_hot_keys(CommandContext& context) {
    const QStringList fields = hot_key_fields();
    QList<FieldValue> values;
    for (int key = 0; key < fields.size(); ++key)
        values.append({fields[key], context.fields[2 + key]});
    return set_store_row(context, shop_table(table_names::hot_keys), values);
}
} // namespace

void register_settings_commands(CommandTable& table) {
    table.add(32, {4, Access::Session, true, stub_off, 2});
    table.add(33, {4, Access::Session, true, stub_on, 2});
    table.add(34, {5, Access::Session, true, icon_size, 2});
    table.add(134, {4, Access::Session, false, service_items});
    table.add(135, {4, Access::Session, false, hot_key_row});
    table.add(136, {4, Access::Session, false, hot_key_row_exists});
    table.add(137, {4, Access::Session, true, create_hot_key_row, 2});
    table.add(138, {12, Access::Session, true, save_hot_keys, 10});
}
