#pragma once
// Reading and seeding the front desk's local table files in tests.
#include "data/local_files.h"
#include "data/local_table.h"

#include <QList>
#include <QStringList>

// The named fields of every record, in record order.
inline QList<QStringList> local_rows(const QString& table_name, const QStringList& fields) {
    QList<QStringList> rows;
    LocalTable table;
    if (!table.open(local_table_path(table_name), table_password()))
        return rows;
    const QStringList names = table.field_names();
    for (bool found = table.go_to(1); found; found = table.skip()) {
        const QStringList record = table.current_record();
        QStringList row;
        for (const QString& field : fields)
            row << record.value(names.indexOf(field));
        rows << row;
    }
    return rows;
}

// Appends a record whose named fields hold the given texts (the others empty).
inline bool seed_local_row(const QString& table_name, const QList<QPair<QString, QString>>& texts) {
    LocalTable table;
    if (!table.open(local_table_path(table_name), table_password()))
        return false;
    QStringList record(table.field_names().size());
    for (const auto& [field, text] : texts)
        record[table.field_names().indexOf(field)] = text;
    return table.append(record);
}
