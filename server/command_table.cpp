#include "server/command_table.h"

#include "server/commands/commands.h"

const CommandTable& command_table() {
    static const CommandTable table = [] {
        CommandTable built;
        register_log_commands(built);
        register_session_commands(built);
        register_settings_commands(built);
        register_item_commands(built);
        register_member_commands(built);
        register_member_list_commands(built);
        return built;
    }();
    return table;
}

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }

QList<FieldValue> store_of(const CommandContext& context) {
    return {{kAccountField, context.account}, {kStoreField, context.store}};
}

bool names_own_store(const CommandContext& context, int first) {
    return context.fields.value(first) == context.account && context.fields.value(first + 1) == context.store;
}

bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    QStringList row(table.fields.size());
    for (const FieldValue& pair : values + store_of(context))
        row[table.fields.indexOf(pair.field)] = pair.value;
    return context.storage.insert_row(table, row);
}

bool set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    const int changed = context.storage.update_rows(table, values, store_of(context));
    return changed > 0 || (changed == 0 && insert_store_row(context, table, values));
}
