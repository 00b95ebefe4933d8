/*
 * Builds the command table once and gives the command handlers their shared row helpers. The
 * helpers take account and store from the context through store_of, so reads, inserts and updates
 * stay within the requesting store.
 */
#include "server/command_table.h"

#include "server/commands/commands.h"

const CommandTable& command_table() {
    static const CommandTable table = [] {
        CommandTable built;
        // Commands are keyed by number in one hash, so a number registered twice keeps only the
        // later entry.
        register_log_commands(built);
        register_session_commands(built);
        register_settings_commands(built);
        register_item_commands(built);
        register_member_commands(built);
        register_booking_commands(built);
        register_member_list_commands(built);
        return built;
    }();
    return table;
}

const TableDefinition& shop_table(const QString& name) { return *find_table(name); }

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }

QList<FieldValue> store_of(const CommandContext& context) {
    return {{kAccountField, context.account}, {kStoreField, context.store}};
}

CommandResult named_store_rows(CommandContext& context, const TableDefinition& table, const QStringList& fields) {
    const auto rows = context.storage.select_rows(table, fields, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> named;
    // The first requested field decides whether a row is kept, so callers put the naming field
    // first.
    for (const QStringList& row : rows->rows())
        if (!row[0].isEmpty())
            named << row;
    return CommandResult::rows(RecordSet(fields, named));
}

bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    QStringList row(table.fields.size());
    // Store fields come last and so override the same fields in values; each field must exist in
    // table.fields.
    for (const FieldValue& pair : values + store_of(context))
        row[table.fields.indexOf(pair.field)] = pair.value;
    return context.storage.insert_row(table, row);
}

CommandResult set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    const int changed = context.storage.update_rows(table, values, store_of(context));
    // Zero changed rows leads to an insert; a negative count skips it and is refused.
    if (changed > 0 || (changed == 0 && insert_store_row(context, table, values)))
        return {};
    return CommandResult::refused(kSettingFailedMessage);
}
