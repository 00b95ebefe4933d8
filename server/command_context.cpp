#include "server/command_context.h"

#include "core/text_helpers.h"
#include "server/schema.h"

#include <QRegularExpression>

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

namespace {
QStringList store_row(const CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    QStringList row(table.fields.size());
    for (const FieldValue& pair : values + store_of(context))
        row[table.fields.indexOf(pair.field)] = pair.value;
    return row;
}
} // namespace

bool insert_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    return context.storage.insert_row(table, store_row(context, table, values));
}

int insert_store_row_if_absent(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values) {
    return context.storage.insert_row_if_absent(table, store_row(context, table, values));
}

CommandResult set_store_row(CommandContext& context, const TableDefinition& table, const QList<FieldValue>& values,
                            const QList<FieldValue>& defaults) {
    int changed = context.storage.update_rows(table, values, store_of(context));
    if (changed == 0) {
        changed = insert_store_row_if_absent(context, table, defaults + values);
        // A desk that made the row meanwhile won the insert: the values go onto its row.
        if (changed == 0)
            changed = context.storage.update_rows(table, values, store_of(context));
    }
    return changed > 0 ? CommandResult{} : CommandResult::refused(kSettingFailedMessage);
}

StoreStatement store_day_statement(CommandContext& context, const QString& table, const QStringList& fields,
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
    return {sql + QStringLiteral(" ORDER BY _id"), binds};
}

CommandResult store_rows_of_day(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day) {
    const StoreStatement statement = store_day_statement(context, table, fields, time_field, day);
    const auto rows = context.storage.select(statement.sql, statement.binds);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}

namespace {
// The bytes a row takes on the wire at most: a GBK character is one or two bytes, each value has its size.
qsizetype row_bytes(const QStringList& row) {
    qsizetype bytes = 0;
    for (const QString& value : row)
        bytes += 4 + 2 * value.size();
    return bytes;
}
} // namespace

CommandResult paged_rows(CommandContext& context, const QString& sql, const QVariantList& binds,
                         int page_rows) {
    static const QRegularExpression whole_number(QStringLiteral("^[0-9]{1,15}$"));
    const QString offset_text = context.field(kPageOffsetField);
    if (!whole_number.match(offset_text).hasMatch())
        return CommandResult::refused(QStringLiteral("偏移错误"));
    const qlonglong offset = offset_text.toLongLong();
    // One row more than a page tells whether another page follows.
    const auto rows = context.storage.select(sql + QStringLiteral(" LIMIT %1 OFFSET ?").arg(page_rows + 1),
                                             binds + QVariantList{offset});
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> page;
    qsizetype bytes = 0;
    for (const QStringList& row : rows->rows()) {
        bytes += row_bytes(row);
        if (page.size() == page_rows || (!page.isEmpty() && bytes > kPageBytes))
            break;
        page << row;
    }
    CommandResult result = CommandResult::rows(RecordSet(rows->fields(), page));
    if (page.size() < rows->record_count())
        result.next_page = QString::number(offset + page.size());
    return result;
}
