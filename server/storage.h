#pragma once
// The server's storage: one QtSql connection (SQLite by default, PostgreSQL for a chain of stores),
// used by one thread. Every statement is fixed text with bound values, prepared once per connection
// and kept; table and field names come only from the fixed table definitions.
#include "protocol/record_set.h"
#include "protocol/table_definitions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

struct StorageConfig {
    QString driver = QStringLiteral("QSQLITE"); // or "QPSQL"
    QString database;                           // SQLite file, or the PostgreSQL database name
    QString host;
    int port = 5432;
    QString user;
    QString password;
    bool sync_full = false; // SQLite: the file is synced at every commit (survives the loss of power)
};

class Storage {
public:
    // The connection only; create_schema (server/schema.h) makes the tables.
    static std::unique_ptr<Storage> open(const StorageConfig& config, QString* error);
    ~Storage();

    bool postgres() const { return postgres_; }
    // A write transaction; on SQLite it takes the database's one write lock at once.
    bool begin();
    // Ends the transaction, then runs its after-commit steps.
    bool commit();
    void rollback();
    // A read-only snapshot over several statements.
    bool begin_snapshot();
    // One write inside a transaction that holds several: kept by release, undone by rollback.
    bool savepoint();
    bool release_savepoint();
    void rollback_to_savepoint();
    // A point inside a write transaction, to learn whether a refused write left anything behind.
    struct Mark {
        qint64 changes = 0;
        qsizetype steps = 0;
    };
    Mark mark() const;
    // True when no row changed since the mark and the transaction is still open (SQLite only); the
    // after-commit steps since it are dropped then, as the write they belong to is not kept.
    bool drop_unchanged_since(const Mark& mark);
    // Runs once the transaction that is open now has committed; dropped when it (or the savepoint
    // open now) is rolled back. Runs at once outside a transaction.
    void after_commit(std::function<void()> step);
    QString last_error() const { return last_error_; }

    // The read road: every statement that writes or locks is refused, and remembered, so that the
    // request can be run again as a write.
    void set_read_only(bool read_only);
    bool read_only() const { return read_only_; }
    bool write_wanted() const { return write_wanted_; }
    // Statements run since the last set_read_only.
    int statements_run() const { return statements_run_; }

    // Fixed statements of the server's own code.
    bool execute(const QString& sql, const QVariantList& binds = {});
    // The same; the number of rows changed, or -1 on failure.
    int execute_counted(const QString& sql, const QVariantList& binds = {});
    std::optional<RecordSet> select(const QString& sql, const QVariantList& binds = {});

    // Shop tables, by definition.
    bool insert_row(const TableDefinition& table, const QStringList& values);
    // The same, unless the row would break a unique index, whoever made the row it meets: 1 when
    // inserted, 0 when not, -1 on failure. The transaction goes on either way.
    int insert_row_if_absent(const TableDefinition& table, const QStringList& values);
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
    // The first of the matching rows only: a row known by its whole key, its twin left alone.
    int delete_first_row(const TableDefinition& table, const QList<FieldValue>& where);

private:
    // What a statement made from a table definition consists of: the same shape gives the same text,
    // so the text is made once per storage (and so per backend).
    struct Shape {
        const TableDefinition* table = nullptr;
        // 's' select, 'l' locked select, 'u' update, 'd' delete, 'f' delete the first, 'i' insert if absent
        char verb = 0;
        QStringList columns;    // selected or set
        QStringList conditions; // the WHERE fields
        bool operator==(const Shape&) const = default;
    };
    struct ShapeHash {
        size_t operator()(const Shape& shape) const;
    };
    struct Statement {
        QSqlQuery query;
        QStringList fields; // the result's field names, known after the first run
        bool fields_known = false;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* handle) const;
    };
    // A statement on SQLite, run straight through its C API: no QVariant per value on the way.
    struct SqliteStatement {
        std::unique_ptr<sqlite3_stmt, Finalize> handle;
        QStringList fields;
        bool writes = false; // or locks
    };

    explicit Storage(QSqlDatabase database, bool postgres);
    int run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows);
    Statement* statement(const QString& sql, bool keep);
    SqliteStatement* sqlite_statement(const QString& sql);
    int sqlite_run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows);
    // last_error_ set to why, and logged.
    void statement_failed(const QString& why);
    void sqlite_failed(const char* step);
    bool refused_on_read_road(bool writes);
    std::optional<QVariantList> insert_binds(const TableDefinition& table, const QStringList& values);
    const QString& insert_sql(const TableDefinition& table);
    bool control(const QString& sql);
    std::optional<RecordSet> select_rows_ending(const TableDefinition& table, const QStringList& fields,
                                                const QList<FieldValue>& where, bool locked);
    const QString& shaped_text(Shape shape, const std::function<QString(const Shape&)>& make);

    QSqlDatabase database_;
    sqlite3* sqlite_ = nullptr;
    QString connection_name_;
    bool postgres_;
    QString last_error_;
    std::unordered_map<QString, Statement> statements_;
    std::unordered_map<QString, SqliteStatement> sqlite_statements_;
    QByteArray bind_texts_; // the UTF-8 of the texts bound to the statement running, kept for the next
    std::unordered_map<const TableDefinition*, QString> insert_statements_; // the text, made once per table
    std::unordered_map<Shape, QString, ShapeHash> shaped_texts_;
    std::unique_ptr<Statement> unkept_;
    QList<std::function<void()>> after_commit_;
    qsizetype savepoint_mark_ = 0;
    bool in_transaction_ = false;
    bool read_only_ = false;
    bool write_wanted_ = false;
    int statements_run_ = 0;
};

QString quoted_name(const QString& name);
