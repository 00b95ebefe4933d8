#pragma once
// The server's storage: one QtSql connection (SQLite by default, PostgreSQL for a chain of stores).
// Every statement is fixed text with bound values; table and field names come only from the fixed
// table definitions.
#include "protocol/record_set.h"
#include "protocol/table_definitions.h"

#include <QSqlDatabase>
#include <QVariant>
#include <memory>
#include <optional>

struct StorageConfig {
    QString driver = QStringLiteral("QSQLITE"); // or "QPSQL"
    QString database;                           // SQLite file, or the PostgreSQL database name
    QString host;
    int port = 5432;
    QString user;
    QString password;
};

class Storage {
public:
    // The connection only; create_schema (server/schema.h) makes the tables.
    static std::unique_ptr<Storage> open(const StorageConfig& config, QString* error);
    ~Storage();

    bool postgres() const { return postgres_; }
    bool begin();
    bool commit();
    void rollback();
    QString last_error() const { return last_error_; }

    // Fixed statements of the server's own code.
    bool execute(const QString& sql, const QVariantList& binds = {});
    std::optional<RecordSet> select(const QString& sql, const QVariantList& binds = {});

    // Shop tables, by definition.
    bool insert_row(const TableDefinition& table, const QStringList& values);
    std::optional<RecordSet> select_rows(const TableDefinition& table, const QStringList& fields,
                                         const QList<FieldValue>& where);
    // The same, locked against the other server processes' writes until the transaction ends, for a
    // read that is written back changed.
    std::optional<RecordSet> select_rows_for_update(const TableDefinition& table, const QStringList& fields,
                                                    const QList<FieldValue>& where);
    // What ends such a SELECT: "FOR UPDATE" on PostgreSQL; SQLite lets one writer at a time anyway.
    QString lock_clause() const;
    // The number of rows changed, or -1 on failure.
    int update_rows(const TableDefinition& table, const QList<FieldValue>& set, const QList<FieldValue>& where);
    int delete_rows(const TableDefinition& table, const QList<FieldValue>& where);

private:
    explicit Storage(QSqlDatabase database, bool postgres);
    int run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows);
    std::optional<RecordSet> select_rows_ending(const TableDefinition& table, const QStringList& fields,
                                                const QList<FieldValue>& where, const QString& ending);

    QSqlDatabase database_;
    QString connection_name_;
    bool postgres_;
    QString last_error_;
};

QString quoted_name(const QString& name);
