#include "server/storage.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

QString quoted_name(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

namespace {
QString where_clause(const QList<FieldValue>& where, QVariantList& binds) {
    if (where.isEmpty())
        return {};
    QStringList parts;
    for (const FieldValue& condition : where) {
        parts << quoted_name(condition.field) + QStringLiteral(" = ?");
        binds << condition.value;
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

bool known_fields(const TableDefinition& table, const QList<FieldValue>& pairs) {
    for (const FieldValue& pair : pairs)
        if (!table.fields.contains(pair.field))
            return false;
    return true;
}
} // namespace

std::unique_ptr<Storage> Storage::open(const StorageConfig& config, QString* error) {
    const QString name = QStringLiteral("storage-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase database = QSqlDatabase::addDatabase(config.driver, name);
    database.setDatabaseName(config.database);
    if (config.driver == QStringLiteral("QPSQL")) {
        database.setHostName(config.host);
        database.setPort(config.port);
        database.setUserName(config.user);
        database.setPassword(config.password);
    }
    if (!database.open()) {
        if (error)
            *error = database.lastError().text();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return nullptr;
    }
    std::unique_ptr<Storage> storage(new Storage(database, config.driver == QStringLiteral("QPSQL")));
    storage->connection_name_ = name;
    database = QSqlDatabase(); // the storage holds the one handle, so it can remove the connection
    if (!storage->postgres_) {
        storage->execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        storage->execute(QStringLiteral("PRAGMA busy_timeout=5000"));
    }
    return storage;
}

Storage::Storage(QSqlDatabase database, bool postgres) : database_(std::move(database)), postgres_(postgres) {}

Storage::~Storage() {
    database_.close();
    database_ = QSqlDatabase();
    if (!connection_name_.isEmpty())
        QSqlDatabase::removeDatabase(connection_name_);
}

bool Storage::begin() { return database_.transaction(); }
bool Storage::commit() { return database_.commit(); }
void Storage::rollback() { database_.rollback(); }

namespace {
// PostgreSQL cannot prepare DDL, so statements without values run unprepared.
bool prepare_and_execute(QSqlQuery& query, const QString& sql, const QVariantList& binds) {
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : binds) {
        // Every field is NOT NULL text: an absent text is stored as the empty one.
        const bool null_text = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.addBindValue(null_text ? QVariant(QStringLiteral("")) : value);
    }
    return query.exec();
}
} // namespace

int Storage::run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows) {
    QSqlQuery query(database_);
    if (!(binds.isEmpty() ? query.exec(sql) : prepare_and_execute(query, sql, binds))) {
        last_error_ = query.lastError().text();
        qWarning().noquote() << "statement failed:" << last_error_;
        return -1;
    }
    if (rows) {
        const QSqlRecord record = query.record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i)
            fields << record.fieldName(i);
        QList<QStringList> values;
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < record.count(); ++i)
                row << query.value(i).toString();
            values << row;
        }
        *rows = RecordSet(fields, values);
    }
    return query.numRowsAffected();
}

bool Storage::execute(const QString& sql, const QVariantList& binds) { return run(sql, binds, nullptr) >= 0; }

std::optional<RecordSet> Storage::select(const QString& sql, const QVariantList& binds) {
    std::optional<RecordSet> rows;
    if (run(sql, binds, &rows) < 0)
        return std::nullopt;
    return rows;
}

bool Storage::insert_row(const TableDefinition& table, const QStringList& values) {
    if (values.size() > table.fields.size()) {
        last_error_ = QStringLiteral("too many values for ") + table.name;
        return false;
    }
    QStringList names, marks;
    QVariantList binds;
    for (qsizetype i = 0; i < table.fields.size(); ++i) {
        names << quoted_name(table.fields[i]);
        marks << QStringLiteral("?");
        binds << (i < values.size() ? values[i] : QString());
    }
    return execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted_name(table.name), names.join(u','), marks.join(u',')),
                   binds);
}

std::optional<RecordSet> Storage::select_rows(const TableDefinition& table, const QStringList& fields,
                                              const QList<FieldValue>& where) {
    return select_rows_ending(table, fields, where, {});
}

std::optional<RecordSet> Storage::select_rows_for_update(const TableDefinition& table, const QStringList& fields,
                                                         const QList<FieldValue>& where) {
    return select_rows_ending(table, fields, where, lock_clause());
}

QString Storage::lock_clause() const { return postgres_ ? QStringLiteral(" FOR UPDATE") : QString(); }

std::optional<RecordSet> Storage::select_rows_ending(const TableDefinition& table, const QStringList& fields,
                                                     const QList<FieldValue>& where, const QString& ending) {
    QStringList names;
    for (const QString& field : fields.isEmpty() ? table.fields : fields) {
        if (!table.fields.contains(field))
            return std::nullopt;
        names << quoted_name(field);
    }
    if (!known_fields(table, where))
        return std::nullopt;
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), quoted_name(table.name))
        + where_clause(where, binds) + QStringLiteral(" ORDER BY _id") + ending;
    return select(sql, binds);
}

int Storage::update_rows(const TableDefinition& table, const QList<FieldValue>& set,
                         const QList<FieldValue>& where) {
    if (set.isEmpty() || !known_fields(table, set) || !known_fields(table, where))
        return -1;
    QStringList assignments;
    QVariantList binds;
    for (const FieldValue& pair : set) {
        assignments << quoted_name(pair.field) + QStringLiteral(" = ?");
        binds << pair.value;
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted_name(table.name), assignments.join(u','))
        + where_clause(where, binds);
    return run(sql, binds, nullptr);
}

int Storage::delete_rows(const TableDefinition& table, const QList<FieldValue>& where) {
    if (!known_fields(table, where))
        return -1;
    QVariantList binds;
    const QString sql = QStringLiteral("DELETE FROM %1").arg(quoted_name(table.name)) + where_clause(where, binds);
    return run(sql, binds, nullptr);
}
