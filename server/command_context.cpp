#include "server/command_context.h"

#include "core/text_helpers.h"
#include "server/schema.h"

#include <QRegularExpression>

const TableDefinition& shop_table(const QString& name) { return *find_table(name); }

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }

QList<FieldValue> store_of(const CommandContext& context) {
    return {{kAccountField, context.account}, {kStoreField, context.store}};
}

// Compared piece by piece: the texts are not joined for it on every write.
bool CommandContext::names_store_table(const QString& name, const QString& table) const {
    const auto found = fields.constFind(name);
    const QStringView text = found == fields.constEnd() ? QStringView() : QStringView(*found);
    return text.size() == account.size() + store.size() + table.size() && text.startsWith(account) &&
           text.sliced(account.size()).startsWith(store) && text.endsWith(table);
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
    for (const FieldValue& pair : values)
        row[table.fields.indexOf(pair.field)] = pair.value;
    row[table.fields.indexOf(kAccountField)] = context.account;
    row[table.fields.indexOf(kStoreField)] = context.store;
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

QString RowOrderSelect::sql() const {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY _id").arg(columns, table, where);
}

RowOrderSelect store_day_select(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day) {
    const QString time = quoted_name(time_field) + log_time_collation(context.storage);
    QStringList columns;
    for (const QString& field : fields)
        columns << quoted_name(field);
    QString where =
        QStringLiteral("%1 = ? AND %2 = ? AND %3 >= ?").arg(quoted_name(kAccountField), quoted_name(kStoreField), time);
    QVariantList binds{context.account, context.store, day};
    if (const QString bound = prefix_upper_bound(day); !bound.isEmpty()) {
        where += QStringLiteral(" AND %1 < ?").arg(time);
        binds << bound;
    }
    return {columns.join(u','), quoted_name(table), where, binds, true};
}

CommandResult store_rows_of_day(CommandContext& context, const QString& table, const QStringList& fields,
                                const QString& time_field, const QString& day) {
    const RowOrderSelect select = store_day_select(context, table, fields, time_field, day);
    const auto rows = context.storage.select(select.sql(), select.binds);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}

CommandResult paged_rows(CommandContext& context, const RowOrderSelect& select, int page_rows) {
    static const QRegularExpression whole_number(QStringLiteral("^[0-9]{1,15}$"));
    const QString after_text = context.field(kPageOffsetField);
    if (!whole_number.match(after_text).hasMatch())
        return CommandResult::refused(QStringLiteral("偏移错误"));
    // The key leads each row and is cut off; one row more than a page tells whether another follows.
    const auto rows = context.storage.select(
        QStringLiteral("SELECT _id, %1 FROM %2 WHERE (%3) AND %4 > ? ORDER BY _id LIMIT %5")
            .arg(select.columns, select.table, select.where, select.ranged ? QStringLiteral("+_id") : QStringLiteral("_id"))
            .arg(page_rows + 1),
        select.binds + QVariantList{after_text.toLongLong()});
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> page;
    qsizetype bytes = 0;
    QString last_key;
    for (const QStringList& row : rows->rows()) {
        const QStringList values = row.mid(1);
        bytes += encoded_bytes_at_most(values);
        if (page.size() == page_rows || (!page.isEmpty() && bytes > kPageBytes))
            break;
        page << values;
        last_key = row.first();
    }
    CommandResult result = CommandResult::rows(RecordSet(rows->fields().mid(1), page));
    if (page.size() < rows->record_count())
        result.next_page = last_key;
    return result;
}
