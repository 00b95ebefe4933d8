#include "server/command_context.h"

#include "core/text_helpers.h"
#include "server/schema.h"

const TableDefinition& shop_table(const QString& name) { return *find_table(name); }

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }

QList<FieldValue> store_of(const CommandContext& context) {
    return {{kAccountField, context.account}, {kStoreField, context.store}};
}

bool unique_violation(const QString& error) {
    return error.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)
           || error.contains(QStringLiteral("duplicate"), Qt::CaseInsensitive);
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

CommandResult store_rows_of_day(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day) {
    const QString time = quoted_name(time_field) + log_time_collation(context.storage);
    QStringList columns;
    for (const QString& field : fields)
        columns << quoted_name(field);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 >= ?")
                      .arg(columns.join(u','), quoted_name(table), quoted_name(kAccountField), quoted_name(kStoreField),
                           time);
    QVariantList binds{context.account, context.store, day};
    if (const QString bound = prefix_upper_bound(day); !bound.isEmpty()) {
        sql += QStringLiteral(" AND %1 < ?").arg(time);
        binds << bound;
    }
    const auto rows = context.storage.select(sql + QStringLiteral(" ORDER BY _id"), binds);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}
