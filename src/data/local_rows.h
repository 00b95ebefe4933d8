#pragma once
// The local table files read and written by rows: the one walk over a table that every store's
// offline road and local mirror uses. Rows match when every condition's field holds its value.
#include "core/result.h"
#include "data/store_session.h"
#include "protocol/table_definitions.h"

#include <QList>
#include <QStringList>
#include <functional>

// The given conditions and the session's store (授权账号, 授权门店).
QList<FieldValue> store_filter(const StoreSession& session, QList<FieldValue> conditions = {});

// The matching rows of a shop table, with the given fields in that order (all fields when empty).
Result<QList<QStringList>> read_local_rows(const QString& table, const QStringList& fields,
                                           const QList<FieldValue>& filter);
// The same, only the rows whose `prefix_field` begins with `prefix`; read through an index, without a
// walk over the table.
Result<QList<QStringList>> read_local_rows_with_prefix(const QString& table, const QStringList& fields,
                                                       const QList<FieldValue>& filter, const QString& prefix_field,
                                                       const QString& prefix);
// The same without a prefix: the matching rows, read through an index on the filter's fields.
Result<QList<QStringList>> read_local_rows_by_index(const QString& table, const QStringList& fields,
                                                    const QList<FieldValue>& filter);
// Appends a row (values in field order) to a shop table.
Result<void> append_local_row(const QString& table, const QStringList& row);
// Several rows in one transaction: all are appended or none.
Result<void> append_local_rows(const QString& table, const QList<QStringList>& rows);
// Replaces the store's rows that `replaced` picks (all of the store's rows when it is empty) by `rows`,
// in one transaction; the other rows stay, in their order, before the new ones.
Result<void> replace_store_rows(const StoreSession& session, const QString& table,
                                const std::function<bool(const QStringList& record)>& replaced,
                                const QList<QStringList>& rows);
// A new row of the table for the session's store: the given fields set, the store fields, every other
// field empty.
QStringList new_store_row(const StoreSession& session, const QString& table, const QList<FieldValue>& values);
// Sets fields of every matching row; the number of rows changed.
Result<int> modify_local_rows(const QString& table, const QList<FieldValue>& filter, const QList<FieldValue>& set);
// Deletes every matching row; the number deleted.
Result<int> delete_local_rows(const QString& table, const QList<FieldValue>& filter);
// Sets fields of the store's first row (or of every row of the store), appending a new store row
// when the store has none yet, so saving again never adds a second row.
enum class StoreRows { first, every };
Result<void> put_store_rows(const StoreSession& session, const QString& table, const QList<FieldValue>& values,
                            StoreRows which = StoreRows::first);
