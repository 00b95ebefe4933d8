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

// Appends a record whose named fields hold the given texts (the others empty); false for an unknown field.
inline bool seed_local_row(const QString& table_name, const QList<QPair<QString, QString>>& texts) {
    LocalTable table;
    if (!table.open(local_table_path(table_name), table_password()))
        return false;
    const QStringList names = table.field_names();
    QStringList record(names.size());
    for (const auto& [field, text] : texts) {
        const qsizetype index = names.indexOf(field);
        if (index < 0)
            return false;
        record[index] = text;
    }
    return table.append(record);
}

// The same with the fields and their texts in two lists, as TestServer::insert_row takes them.
inline bool seed_local_row(const QString& table_name, const QStringList& fields, const QStringList& values) {
    QList<QPair<QString, QString>> texts;
    for (qsizetype i = 0; i < fields.size(); ++i)
        texts.append({fields[i], values.value(i)});
    return seed_local_row(table_name, texts);
}
