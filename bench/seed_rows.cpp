#include "seed_rows.h"

#include "data/local_files.h"

#include "support/test_server.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

bool seed_rows(QSqlDatabase db, const QString& insert, int count, const std::function<QVariantList(int)>& row) {
    if (!db.isOpen() || !db.transaction())
        return false;
    QSqlQuery query(db);
    if (!query.prepare(insert))
        return false;
    for (int number = 0; number < count; ++number) {
        for (const QVariant& value : row(number))
            query.addBindValue(value);
        if (!query.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

QSqlDatabase server_database(const TestServer& server) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-server"));
    db.setDatabaseName(server.environment().value(QStringLiteral("QELMAR_SERVER_DATABASE")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    db.open();
    return db;
}

QSqlDatabase local_table_database(const QString& table) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-local"));
    db.setDatabaseName(local_table_path(table));
    db.open();
    return db;
}
