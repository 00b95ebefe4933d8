#include "data/local_rows.h"

#include "data/local_files.h"
#include "data/local_table.h"

#include <optional>

namespace {
const QString kLocalWriteFailed = QStringLiteral("本地数据保存失败！");

Result<void> open_table(LocalTable& table, const QString& name) {
    if (!table.open(local_table_path(name), table_password()))
        return failure(table.error_text());
    return {};
}

// Field positions of the values; -1 for a field the table lacks (a condition on it never matches).
QList<int> positions(const LocalTable& table, const QList<FieldValue>& values) {
    QList<int> indexes;
    for (const FieldValue& value : values)
        indexes << int(table.field_names().indexOf(value.field));
    return indexes;
}

bool matches(const QStringList& record, const QList<FieldValue>& filter, const QList<int>& indexes) {
    for (int i = 0; i < filter.size(); ++i)
        if (indexes[i] < 0 || record.value(indexes[i]) != filter[i].value)
            return false;
    return true;
}

// The matching records with their numbers (1-based), in order, from one forward read: walking the
// table record by record costs a query each.
std::optional<QList<QPair<int, QStringList>>> matching_records(LocalTable& table, const QList<FieldValue>& filter) {
    const QList<int> indexes = positions(table, filter);
    QList<QPair<int, QStringList>> found;
    const bool read = table.visit_records([&](int number, const QStringList& record) {
        if (matches(record, filter, indexes))
            found.append({number, record});
    });
    if (!read)
        return std::nullopt;
    return found;
}

// The numbers of the matching records, in order.
QList<int> matching_numbers(LocalTable& table, const QList<FieldValue>& filter) {
    QList<int> numbers;
    if (const auto found = matching_records(table, filter))
        for (const auto& [number, record] : *found)
            numbers << number;
    return numbers;
}

// The given fields of a record, in that order (the whole record when none are given).
QStringList pick_fields(const QStringList& record, const QList<int>& wanted) {
    if (wanted.isEmpty())
        return record;
    QStringList row;
    for (const int index : wanted)
        row << record.value(index);
    return row;
}

QList<int> field_positions(const LocalTable& table, const QStringList& fields) {
    QList<int> wanted;
    for (const QString& field : fields)
        wanted << int(table.field_names().indexOf(field));
    return wanted;
}

// One write for all the values, so the record never holds half of them.
bool modify_current(LocalTable& table, const QList<FieldValue>& set) {
    const QList<int> indexes = positions(table, set);
    QList<std::optional<QString>> values(table.field_names().size());
    for (int i = 0; i < set.size(); ++i) {
        if (indexes[i] < 0)
            return false;
        values[indexes[i]] = set[i].value;
    }
    return table.modify(values);
}
} // namespace

QList<FieldValue> store_filter(const StoreSession& session, QList<FieldValue> conditions) {
    conditions << FieldValue{kAccountField, session.account} << FieldValue{kStoreField, session.store};
    return conditions;
}

Result<QList<QStringList>> read_local_rows(const QString& table_name, const QStringList& fields,
                                           const QList<FieldValue>& filter) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return std::unexpected(opened.error());
    const QList<int> wanted = field_positions(table, fields);
    const auto found = matching_records(table, filter);
    if (!found)
        return failure(table.error_text());
    QList<QStringList> rows;
    for (const auto& [number, record] : *found)
        rows << pick_fields(record, wanted);
    return rows;
}

Result<QList<QStringList>> read_local_rows_with_prefix(const QString& table_name, const QStringList& fields,
                                                       const QList<FieldValue>& filter, const QString& prefix_field,
                                                       const QString& prefix) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return std::unexpected(opened.error());
    QList<QPair<QString, QString>> equal;
    for (const FieldValue& condition : filter)
        equal.append({condition.field, condition.value});
    const auto records = table.records_with_prefix(equal, prefix_field, prefix);
    if (!records)
        return failure(table.error_text());
    const QList<int> wanted = field_positions(table, fields);
    QList<QStringList> rows;
    for (const QStringList& record : *records)
        rows << pick_fields(record, wanted);
    return rows;
}

Result<QList<QStringList>> read_local_rows_by_index(const QString& table_name, const QStringList& fields,
                                                    const QList<FieldValue>& filter) {
    return read_local_rows_with_prefix(table_name, fields, filter, {}, {});
}

Result<void> append_local_row(const QString& table_name, const QStringList& row) {
    return append_local_rows(table_name, {row});
}

Result<void> append_local_rows(const QString& table_name, const QList<QStringList>& rows) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return opened;
    if (!table.append_all(rows))
        return failure(table.error_text());
    return {};
}

Result<void> replace_store_rows(const StoreSession& session, const QString& table_name,
                                const std::function<bool(const QStringList& record)>& replaced,
                                const QList<QStringList>& rows) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return opened;
    const QList<FieldValue> store = store_filter(session);
    const QList<int> indexes = positions(table, store);
    QList<QStringList> kept;
    const bool read = table.visit_records([&](int, const QStringList& record) {
        if (!matches(record, store, indexes) || (replaced && !replaced(record)))
            kept.append(record);
    });
    if (!read || !table.replace_all(kept + rows))
        return failure(table.error_text());
    return {};
}

QStringList new_store_row(const StoreSession& session, const QString& table_name, const QList<FieldValue>& values) {
    const QStringList& fields = find_table(table_name)->fields;
    QStringList row(fields.size());
    for (const FieldValue& value : store_filter(session, values))
        row[fields.indexOf(value.field)] = value.value;
    return row;
}

Result<int> modify_local_rows(const QString& table_name, const QList<FieldValue>& filter,
                              const QList<FieldValue>& set) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return std::unexpected(opened.error());
    const QList<int> numbers = matching_numbers(table, filter);
    for (const int number : numbers)
        if (!table.go_to(number) || !modify_current(table, set))
            return failure(kLocalWriteFailed);
    return int(numbers.size());
}

Result<int> delete_local_rows(const QString& table_name, const QList<FieldValue>& filter) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return std::unexpected(opened.error());
    const QList<int> numbers = matching_numbers(table, filter);
    // From the last, so the numbers of the records still to go do not move.
    for (auto number = numbers.crbegin(); number != numbers.crend(); ++number)
        if (!table.go_to(*number) || !table.remove_current())
            return failure(kLocalWriteFailed);
    return int(numbers.size());
}

Result<void> put_store_rows(const StoreSession& session, const QString& table_name, const QList<FieldValue>& values,
                            StoreRows which) {
    LocalTable table;
    if (auto opened = open_table(table, table_name); !opened)
        return opened;
    QList<int> numbers = matching_numbers(table, store_filter(session));
    if (which == StoreRows::first && !numbers.isEmpty())
        numbers.resize(1);
    bool written = true;
    for (const int number : numbers)
        written = written && table.go_to(number) && modify_current(table, values);
    if (numbers.isEmpty())
        written = table.append(new_store_row(session, table_name, values));
    if (!written)
        return failure(kLocalWriteFailed);
    return {};
}
