#include "server/command_context.h"

const TableDefinition& shop_table(const QString& name) { return *find_table(name); }

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }

QList<FieldValue> store_of(const CommandContext& context) {
    return {{kAccountField, context.account}, {kStoreField, context.store}};
}

CommandResult store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields) {
    const auto rows = context.storage.select_rows(table, fields, store_of(context));
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

CommandResult named_store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields) {
    const CommandResult all = store_rows(context, table, fields);
    if (!all.ok)
        return all;
    QList<QStringList> named;
    for (const QStringList& row : all.records.rows())
        if (!row[0].isEmpty())
            named << row;
    return CommandResult::rows(RecordSet(fields, named));
}

bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    QStringList row(table.fields.size());
    for (const FieldValue& pair : values + store_of(context))
        row[table.fields.indexOf(pair.field)] = pair.value;
    return context.storage.insert_row(table, row);
}

CommandResult set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    const int changed = context.storage.update_rows(table, values, store_of(context));
    if (changed > 0 || (changed == 0 && insert_store_row(context, table, values)))
        return {};
    return CommandResult::refused(kSettingFailedMessage);
}
