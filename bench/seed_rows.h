#pragma once
// The benches' seeding: many rows straight into a database, in one transaction through one prepared
// statement, since a million writes of their own would each be a transaction.
#include <QSqlDatabase>
#include <QVariantList>
#include <functional>

class TestServer;

// Rows 0 … count − 1, each the values `row` gives, bound to `insert`; false, with the reason on
// stderr, when a row is refused.
bool seed_rows(QSqlDatabase db, const QString& insert, int count, const std::function<QVariantList(int)>& row);
// The test server's SQLite database.
QSqlDatabase server_database(const TestServer& server);
// The local table file of the table (its records f1… in field order).
QSqlDatabase local_table_database(const QString& table);
