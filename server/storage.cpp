/*
 * Runs SQL on one connection per Storage, through QtSql for PostgreSQL and through the sqlite3 C
 * interface for SQLite, and gives results as text. The row methods build their SQL from a
 * TableDefinition, keep it by shape and pass it with bound values to the common run, where
 * prepared statements are kept by their text. In read-only mode a statement that may write is
 * refused and the wish to write is noted. Steps handed to after_commit inside a transaction wait
 * for its commit and are dropped by a rollback, so effects outside the database follow the data.
 */
#include "server/storage.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QUuid>
#include <sqlite3.h>
#include <string_view>

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the quoting early.
QString quoted_name(const QString& name) {
    const QString inner = name.contains(QLatin1Char('"')) ? QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                                                          : name;
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {
// Fields a and b give WHERE "a" = ? AND "b" = ?, so the values must be bound in the same order. No
// fields give no clause, and the statement then covers the whole table.
QString where_clause(const QStringList& fields) {
    if (fields.isEmpty())
        return {};
    QStringList parts;
    for (const QString& field : fields)
        parts << quoted_name(field) + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QStringList names_of(const QList<FieldValue>& pairs) {
    QStringList names;
    names.reserve(pairs.size());
    for (const FieldValue& pair : pairs)
        names << pair.field;
    return names;
}

void append_values(QVariantList& binds, const QList<FieldValue>& pairs) {
    for (const FieldValue& pair : pairs)
        binds << pair.value;
}

// What the read road refuses: a statement that may write, or lock rows.
bool writes_or_locks(const QString& sql) {
    // Judged by the text alone and with regard to case: whatever does not begin with a capital
    // SELECT counts as a write.
    return !sql.startsWith(QLatin1String("SELECT")) || sql.contains(QLatin1String(" FOR UPDATE"));
}

// Every field is NOT NULL text: an absent text is stored as the empty one.
QVariant stored_bind(const QVariant& value) {
    // Only a null QString is changed. An invalid QVariant is not a string and passes through as it
    // is.
    const bool null_text = value.typeId() == QMetaType::QString && value.toString().isNull();
    return null_text ? QVariant(QStringLiteral("")) : value;
}

// The text as QtSql hands it to SQLite: each "?" outside quotes becomes ":0", ":1" and so on, which
// names the result's columns that hold one.
QString numbered_placeholders(const QString& sql) {
    QString numbered;
    numbered.reserve(sql.size() + sql.size() / 4);
    // The character that ends the quoted part the scan is in, or null while it is outside quotes.
    QChar closing;
    int count = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!closing.isNull()) {
            // A doubled ] stays inside the brackets. With the other quotes the second of a pair
            // opens a new quoted part, which keeps the scan just as right.
            if (c == closing && closing == u']' && i + 1 < sql.size() && sql[i + 1] == closing)
                numbered += sql[++i];
            else if (c == closing)
                closing = QChar();
            numbered += c;
        } else if (c == u'?') {
            // SELECT ?, 'a?', ? becomes SELECT :0, 'a?', :1.
            numbered += u':' + QString::number(count++);
        } else {
            if (c == u'\'' || c == u'"' || c == u'`')
                closing = c;
            else if (c == u'[')
                closing = u']';
            numbered += c;
        }
    }
    return numbered;
}

// shaped_text uses this to stop a request that names a column the table lacks before any SQL is
// built from it.
bool known_fields(const TableDefinition& table, const QStringList& fields) {
    for (const QString& field : fields)
        if (!table.fields.contains(field))
            return false;
    return true;
}

// Debian's SQLite counts every allocation under one process-wide mutex, which the workers' queries
// then queue on; the counts are never read here. Only takes effect before the library's first use.
void turn_off_sqlite_memory_counts() {
    // The static makes this one call per process, however many storages are opened.
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(once);
}

// holds(field, ..., part): whether any of the fields holds the part, byte for byte (never a pattern).
// UTF-8 keeps each character's bytes apart from any other's, so a byte match is a character match. One
// call for all the fields is the cheapest test of the member search's pass over a store's entries.
void holds(sqlite3_context* context, int count, sqlite3_value** values) {
    if (count < 2) {
        sqlite3_result_error(context, "holds() takes the fields and the part", -1);
        return;
    }
    const auto text_of = [values](int index) {
        // SQLite gives a null pointer for NULL, which is read as an empty text. The text is
        // fetched before its byte count, since fetching it may convert the value to UTF-8.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[index]));
        return text ? std::string_view(text, sqlite3_value_bytes(values[index])) : std::string_view();
    };
    const std::string_view part = text_of(count - 1);
    bool held = false;
    // The search stops at the first field that holds the part. An empty part is found in any
    // field, at position 0.
    for (int index = 0; !held && index < count - 1; ++index)
        held = text_of(index).find(part) != std::string_view::npos;
    sqlite3_result_int(context, held ? 1 : 0);
}
} // namespace

std::unique_ptr<Storage> Storage::open(const StorageConfig& config, QString* error) {
    if (config.driver == QStringLiteral("QSQLITE"))
        turn_off_sqlite_memory_counts();
    // QtSql keeps its connections in a process-wide table by name, so a random name gives each
    // storage one of its own.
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
        // The handle has to be let go before removeDatabase, which otherwise finds the connection
        // still in use.
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return nullptr;
    }
    std::unique_ptr<Storage> storage(new Storage(database, config.driver == QStringLiteral("QPSQL")));
    storage->connection_name_ = name;
    database = QSqlDatabase(); // the storage holds the one handle, so it can remove the connection
    if (!storage->postgres_) {
        // WAL: readers in parallel with the one writer. NORMAL writes the log at every commit, so an
        // answered write survives the death of the server; FULL also syncs it, against the loss of power.
        storage->execute(QStringLiteral("PRAGMA journal_mode=WAL"));
        storage->execute(config.sync_full ? QStringLiteral("PRAGMA synchronous=FULL")
                                          : QStringLiteral("PRAGMA synchronous=NORMAL"));
        // A statement that meets another connection's lock waits up to 5 seconds for it before it
        // fails as busy.
        storage->execute(QStringLiteral("PRAGMA busy_timeout=5000"));
        storage->sqlite_ = *static_cast<sqlite3* const*>(storage->database_.driver()->handle().constData());
        // The function belongs to this one connection, so each SQLite storage registers it. The -1
        // admits any number of arguments, which is why holds checks the count.
        sqlite3_create_function_v2(storage->sqlite_, "holds", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, holds, nullptr, nullptr, nullptr);
    }
    return storage;
}

Storage::Storage(QSqlDatabase database, bool postgres) : database_(std::move(database)), postgres_(postgres) {}

Storage::~Storage() {
    // Order matters: the statements are finalised while the connection is open, then it is closed,
    // and the last handle is dropped before its name is removed.
    sqlite_statements_.clear();
    statements_.clear();
    database_.close();
    database_ = QSqlDatabase();
    if (!connection_name_.isEmpty())
        QSqlDatabase::removeDatabase(connection_name_);
}

// BEGIN, COMMIT and the savepoint statements do not begin with SELECT, so read-only mode would
// refuse them. The mode is lifted for this one statement and then put back.
bool Storage::control(const QString& sql) {
    const bool read_only = read_only_;
    read_only_ = false;
    const bool done = run(sql, {}, nullptr) >= 0;
    read_only_ = read_only;
    return done;
}

bool Storage::begin() {
    // IMMEDIATE takes SQLite's write lock at the start. A transaction that first reads and then
    // writes could otherwise fail halfway, when it tries to raise its lock.
    in_transaction_ = control(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    after_commit_.clear();
    return in_transaction_;
}

bool Storage::begin_snapshot() {
    // Several reads then see one state of the data: PostgreSQL through the isolation level, SQLite
    // from the transaction's first read on.
    in_transaction_ = control(postgres_ ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                        : QStringLiteral("BEGIN"));
    after_commit_.clear();
    return in_transaction_;
}

bool Storage::commit() {
    // After a failed COMMIT the flag and the queued steps stay, and rollback clears them.
    if (!control(QStringLiteral("COMMIT")))
        return false;
    in_transaction_ = false;
    // The list is moved out after the flag is cleared, so a step that calls after_commit itself
    // runs its own step at once and does not change the list being walked.
    const QList<std::function<void()>> steps = std::exchange(after_commit_, {});
    for (const auto& step : steps)
        step();
    return true;
}

void Storage::rollback() {
    control(QStringLiteral("ROLLBACK"));
    // Cleared whether or not ROLLBACK succeeds, since the database may have ended the transaction
    // by itself after an error.
    in_transaction_ = false;
    after_commit_.clear();
}

bool Storage::savepoint() {
    // The number of steps queued so far, to which a rollback cuts the list. There is a single
    // mark, so a second savepoint opened before the first has ended would overwrite it.
    savepoint_mark_ = after_commit_.size();
    return control(QStringLiteral("SAVEPOINT w"));
}

bool Storage::release_savepoint() { return control(QStringLiteral("RELEASE w")); }

void Storage::rollback_to_savepoint() {
    control(QStringLiteral("ROLLBACK TO w"));
    // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE then takes it away.
    control(QStringLiteral("RELEASE w"));
    // With 2 steps at the savepoint and 5 now, the last 3 go. The min keeps resize from
    // lengthening the list with empty functions.
    after_commit_.resize(std::min(after_commit_.size(), savepoint_mark_));
}

// On SQLite this is the connection's running total of changed rows, read without a statement,
// together with the number of queued steps.
Storage::Mark Storage::mark() const {
    return {sqlite_ ? sqlite3_total_changes64(sqlite_) : 0, after_commit_.size()};
}

// Undoes work that changed no rows by dropping just the steps it queued. False says this cannot be
// shown: on PostgreSQL, after any changed row, or when autocommit is back on, which means the
// transaction has ended.
bool Storage::drop_unchanged_since(const Mark& mark) {
    // A failed statement can end the whole transaction: then the writes before it are gone too.
    if (!sqlite_ || sqlite3_total_changes64(sqlite_) != mark.changes || sqlite3_get_autocommit(sqlite_))
        return false;
    after_commit_.resize(std::min(after_commit_.size(), mark.steps));
    return true;
}

void Storage::after_commit(std::function<void()> step) {
    // Outside a transaction there is no commit to wait for, so the step runs now, before this
    // returns.
    if (in_transaction_)
        after_commit_.append(std::move(step));
    else
        step();
}

void Storage::set_read_only(bool read_only) {
    read_only_ = read_only;
    // The note and the count start afresh, so afterwards they tell what happened since this call.
    write_wanted_ = false;
    statements_run_ = 0;
}

bool Storage::refused_on_read_road(bool writes) {
    if (!read_only_ || !writes)
        return false;
    // Sets this refusal apart from a statement that the database itself failed; both give the
    // caller a failure.
    write_wanted_ = true;
    last_error_ = QStringLiteral("a write on the read road");
    return true;
}

// The prepared statement of the text, made at its first use. The texts are the code's own, so they
// are few; the bound keeps a fault from growing the table without end.
Storage::Statement* Storage::statement(const QString& sql, bool keep) {
    if (keep) {
        const auto found = statements_.find(sql);
        if (found != statements_.end())
            return &found->second;
        // Clearing destroys the kept statements, so a pointer from an earlier call must not be
        // used after the next one.
        if (statements_.size() > 1000)
            statements_.clear();
    }
    Statement made{QSqlQuery(database_), {}, false};
    // Rows are read once from first to last, so the query need not keep those already passed.
    made.query.setForwardOnly(true);
    // PostgreSQL cannot prepare DDL, so statements kept unprepared run as plain text.
    if (keep && !made.query.prepare(sql)) {
        statement_failed(made.query.lastError().text());
        return nullptr;
    }
    if (!keep) {
        // Held until the next unkept statement takes its place, which is long enough for run to
        // read its rows.
        unkept_ = std::make_unique<Statement>(std::move(made));
        return unkept_.get();
    }
    return &statements_.emplace(sql, std::move(made)).first->second;
}

int Storage::run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows) {
    if (sqlite_)
        return sqlite_run(sql, binds, rows);
    ++statements_run_;
    if (refused_on_read_road(writes_or_locks(sql)))
        return -1;
    // On PostgreSQL the lack of bound values decides: such a text runs unprepared, as DDL must,
    // and the rest is prepared once and kept.
    const bool keep = !postgres_ || !binds.isEmpty();
    Statement* prepared = statement(sql, keep);
    if (!prepared)
        return -1;
    QSqlQuery& query = prepared->query;
    for (qsizetype i = 0; i < binds.size(); ++i)
        query.bindValue(int(i), stored_bind(binds[i]));
    if (!(keep ? query.exec() : query.exec(sql))) {
        statement_failed(query.lastError().text());
        // The query may be a kept one, so it is finished after a failure too and can run again.
        query.finish();
        return -1;
    }
    if (rows) {
        if (!prepared->fields_known) {
            const QSqlRecord record = query.record();
            prepared->fields.clear();
            for (int i = 0; i < record.count(); ++i)
                prepared->fields << record.fieldName(i);
            // A kept statement reads its column names once; an unkept one is new at each call and
            // reads them each time.
            prepared->fields_known = keep;
        }
        const qsizetype columns = prepared->fields.size();
        QList<QStringList> values;
        while (query.next()) {
            QStringList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << query.value(i).toString();
            values << row;
        }
        *rows = RecordSet(prepared->fields, values);
    }
    // Read before finish: an inactive query reports -1, which the callers would take for a
    // failure.
    const int changed = query.numRowsAffected();
    query.finish(); // ends the statement's read of the database
    return changed;
}

// Success means that the statement ran, even when it changed 0 rows; execute_counted is for
// callers that need the number.
bool Storage::execute(const QString& sql, const QVariantList& binds) { return run(sql, binds, nullptr) >= 0; }

int Storage::execute_counted(const QString& sql, const QVariantList& binds) { return run(sql, binds, nullptr); }

std::optional<RecordSet> Storage::select(const QString& sql, const QVariantList& binds) {
    std::optional<RecordSet> rows;
    // nullopt stands for a failure. A query that matches nothing gives a RecordSet without rows.
    if (run(sql, binds, &rows) < 0)
        return std::nullopt;
    return rows;
}

void Storage::Finalize::operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }

void Storage::statement_failed(const QString& why) {
    last_error_ = why;
    qWarning().noquote() << "statement failed:" << last_error_;
}

void Storage::sqlite_failed(const char* step) {
    // The message belongs to the connection and the next call on it may replace it, so this must
    // directly follow the failed step.
    statement_failed(QString::fromUtf8(sqlite3_errmsg(sqlite_)) + QLatin1Char(' ') + QLatin1String(step));
}

// The kept statement of the text, prepared at its first use, as the QtSql road keeps its own.
Storage::SqliteStatement* Storage::sqlite_statement(const QString& sql) {
    const auto found = sqlite_statements_.find(sql);
    if (found != sqlite_statements_.end())
        return &found->second;
    if (sqlite_statements_.size() > 1000)
        sqlite_statements_.clear();
    sqlite3_stmt* handle = nullptr;
    const void* tail = nullptr;
    const QString text = numbered_placeholders(sql);
    // The length is given in bytes, two for each UTF-16 unit. PERSISTENT tells SQLite that the
    // statement will be kept for a long time.
    const int prepared = sqlite3_prepare16_v3(sqlite_, text.utf16(), int(text.size() * sizeof(char16_t)),
                                              SQLITE_PREPARE_PERSISTENT, &handle, &tail);
    // Owns the handle from here on, so the returns below finalise it. Whether the text writes is
    // worked out once and kept with it.
    SqliteStatement made{std::unique_ptr<sqlite3_stmt, Finalize>(handle), {}, writes_or_locks(sql)};
    // A text that is empty or holds just a comment prepares without an error but gives no handle,
    // and counts as a failure here.
    if (prepared != SQLITE_OK || !handle) {
        sqlite_failed("Unable to prepare the statement");
        return nullptr;
    }
    // SQLite prepares the first statement and points tail at what follows. Anything but blanks
    // there would silently never run, so the whole text is refused.
    const qsizetype rest = text.size() - (static_cast<const ushort*>(tail) - text.utf16());
    if (!QStringView(text).right(rest).trimmed().isEmpty()) {
        statement_failed(QStringLiteral("Unable to execute multiple statements at a time"));
        return nullptr;
    }
    // Read as QtSql names them.
    for (int i = 0; i < sqlite3_column_count(handle); ++i)
        made.fields << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(handle, i))).remove(u'"');
    return &sqlite_statements_.emplace(sql, std::move(made)).first->second;
}

namespace {
// The most UTF-8 a storage keeps room for between its statements.
constexpr qsizetype kKeptBindBytes = 64 * 1024;

// The bytes a value's text can take in UTF-8, which SQLite stores without converting it again.
qsizetype utf8_room(const QVariantList& binds) {
    qsizetype room = 0;
    // A QChar needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two. A text of
    // 10 QChars thus gets 30 bytes, and bind_value cannot run past the buffer.
    for (const QVariant& value : binds)
        if (value.typeId() == QMetaType::QString)
            room += static_cast<const QString*>(value.constData())->size() * 3;
    return room;
}

// Bound as QtSql binds the value: NULL for no value or a null byte array; every field being NOT NULL
// text, a null text is the empty one. A text goes into `utf8` as UTF-8, which moves past it.
int bind_value(sqlite3_stmt* handle, int place, const QVariant& value, char*& utf8) {
    if (value.typeId() == QMetaType::QString) {
        const char* start = utf8;
        utf8 = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(utf8, *static_cast<const QString*>(value.constData()));
        // SQLITE_STATIC makes SQLite keep the pointer without a copy, so the buffer must stay
        // where it is until the bindings are cleared.
        return sqlite3_bind_text(handle, place, start, int(utf8 - start), SQLITE_STATIC);
    }
    // Null strings were already bound above as empty texts, so this concerns the other types.
    const bool null = !value.isValid() || value.isNull()
                      || (value.typeId() == QMetaType::QByteArray
                          && static_cast<const QByteArray*>(value.constData())->isNull());
    if (null)
        return sqlite3_bind_null(handle, place);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(handle, place, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(handle, place, value.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(handle, place, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(handle, place, value.toDouble());
    default: {
        const QString text = value.toString();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the local string
        // ends with this block.
        return sqlite3_bind_text16(handle, place, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

// The column's value as the QtSql road gave it as text: NULL is the null text, a number its digits.
QString column_text(sqlite3_stmt* handle, int column) {
    switch (sqlite3_column_type(handle, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(handle, column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(handle, column)).toString();
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(handle, column)),
                                 sqlite3_column_bytes(handle, column));
    default:
        // The length comes in bytes and is halved into QChars: 6 bytes are 3. Giving it outright
        // also keeps any zero characters inside the text.
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(handle, column)),
                       sqlite3_column_bytes16(handle, column) / qsizetype(sizeof(QChar)));
    }
}
} // namespace

// The rows go into `rows` when it is given; the rows changed, as QtSql counts them, or -1 on failure.
int Storage::sqlite_run(const QString& sql, const QVariantList& binds, std::optional<RecordSet>* rows) {
    ++statements_run_;
    SqliteStatement* statement = sqlite_statement(sql);
    // The refusal comes after preparing, because the answer is kept with the statement. Preparing
    // alone does not run it, so nothing has been written.
    if (!statement || refused_on_read_road(statement->writes))
        return -1;
    sqlite3_stmt* handle = statement->handle.get();
    // Bound texts and blobs are lent: the statement lets go of them before this returns.
    const auto done = qScopeGuard([this, handle] {
        sqlite3_reset(handle); // ends the statement's read of the database
        // A reset keeps the bindings, which would go on pointing into the caller's values and
        // bind_texts_.
        sqlite3_clear_bindings(handle);
        // One long text is not kept for the life of the connection.
        if (bind_texts_.capacity() > kKeptBindBytes)
            bind_texts_ = QByteArray();
    });
    // SQLite would treat a placeholder left unbound as NULL and run anyway, so a wrong count fails
    // before the first step.
    if (sqlite3_bind_parameter_count(handle) != binds.size()) {
        statement_failed(QStringLiteral("Parameter count mismatch"));
        return -1;
    }
    // Sized for all the texts before the first is bound: growing the buffer later could move it
    // away from pointers already lent to SQLite.
    bind_texts_.resize(utf8_room(binds));
    char* utf8 = bind_texts_.data();
    for (qsizetype i = 0; i < binds.size(); ++i) {
        // SQLite counts its parameters from 1, the list from 0.
        if (bind_value(handle, int(i + 1), binds[i], utf8) != SQLITE_OK) {
            sqlite_failed("Unable to bind parameters");
            return -1;
        }
    }
    const int columns = int(statement->fields.size());
    QList<QStringList> values;
    for (;;) {
        const int stepped = sqlite3_step(handle);
        if (stepped == SQLITE_DONE)
            break;
        if (stepped != SQLITE_ROW) {
            sqlite_failed("Unable to fetch row");
            return -1;
        }
        // Without a place for rows the statement is still stepped to its end, so that its work is
        // complete.
        if (!rows)
            continue;
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << column_text(handle, i);
        values << std::move(row);
    }
    if (rows)
        *rows = RecordSet(statement->fields, std::move(values));
    return sqlite3_changes(sqlite_);
}

std::optional<QVariantList> Storage::insert_binds(const TableDefinition& table, const QStringList& values) {
    if (values.size() > table.fields.size()) {
        last_error_ = QStringLiteral("too many values for ") + table.name;
        return std::nullopt;
    }
    QVariantList binds;
    binds.reserve(table.fields.size());
    // Fields past the given values get a null text, which both roads store as the empty one: 3
    // fields with the value x are stored as x and two empty texts.
    for (qsizetype i = 0; i < table.fields.size(); ++i)
        binds << (i < values.size() ? values[i] : QString());
    return binds;
}

const QString& Storage::insert_sql(const TableDefinition& table) {
    // Kept by the address of the definition, which therefore has to stay in place as long as the
    // storage. A table not seen before gets an empty text here, the sign to build it.
    QString& sql = insert_statements_[&table];
    if (sql.isEmpty()) {
        QStringList names, marks;
        for (const QString& field : table.fields) {
            names << quoted_name(field);
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted_name(table.name), names.join(u','), marks.join(u','));
    }
    return sql;
}

bool Storage::insert_row(const TableDefinition& table, const QStringList& values) {
    const auto binds = insert_binds(table, values);
    // With too many values there are no binds and nothing is run; last_error_ then names the
    // table.
    return binds && execute(insert_sql(table), *binds);
}

int Storage::insert_row_if_absent(const TableDefinition& table, const QStringList& values) {
    const auto binds = insert_binds(table, values);
    if (!binds)
        return -1;
    const QString &sql = shaped_text({&table, 'i', {}, {}}, [this](const Shape &shape) {
        return insert_sql(*shape.table) + QStringLiteral(" ON CONFLICT DO NOTHING");
    });
    // Gives 1 for a new row, 0 when a unique key already holds one like it, and -1 on failure.
    return execute_counted(sql, *binds);
}

std::optional<RecordSet> Storage::select_rows(const TableDefinition& table, const QStringList& fields,
                                              const QList<FieldValue>& where) {
    return select_rows_ending(table, fields, where, false);
}

std::optional<RecordSet> Storage::select_rows_for_update(const TableDefinition& table, const QStringList& fields,
                                                         const QList<FieldValue>& where) {
    // Asked for outright because lock_clause is empty on SQLite, where the text would pass as a
    // plain SELECT. Both databases thus refuse a locking read in read-only mode.
    if (refused_on_read_road(true))
        return std::nullopt;
    return select_rows_ending(table, fields, where, true);
}

// SQLite has no row locks; there the BEGIN IMMEDIATE of begin already keeps other writers out.
QString Storage::lock_clause() const { return postgres_ ? QStringLiteral(" FOR UPDATE") : QString(); }

size_t Storage::ShapeHash::operator()(const Shape& shape) const {
    // The table counts by its address and not by its content.
    return qHashMulti(0, shape.table, shape.verb, shape.columns, shape.conditions);
}

// The text of the shape, made at its first use; empty when the shape names a field its table lacks.
const QString& Storage::shaped_text(Shape shape, const std::function<QString(const Shape&)>& make) {
    const auto found = shaped_texts_.find(shape);
    if (found != shaped_texts_.end())
        return found->second;
    if (shaped_texts_.size() > 1000)
        shaped_texts_.clear();
    // The empty text of a shape with an unknown field is kept too, so the fields are checked once
    // per shape while it stays in the table.
    const bool known = known_fields(*shape.table, shape.columns) && known_fields(*shape.table, shape.conditions);
    QString text = known ? make(shape) : QString();
    // The reference holds until a later call clears the table, so a caller uses it before asking
    // for another shape.
    return shaped_texts_.emplace(std::move(shape), std::move(text)).first->second;
}

std::optional<RecordSet> Storage::select_rows_ending(const TableDefinition& table, const QStringList& fields,
                                                     const QList<FieldValue>& where, bool locked) {
    // The letters l and s keep the locking text apart from the plain one for the same fields. Only
    // field names enter the shape; the values travel as binds, so one text serves them all. An
    // empty column list selects the table's fields in their defined order.
    const QString& sql = shaped_text({&table, locked ? 'l' : 's', fields, names_of(where)}, [this](const Shape& shape) {
        QStringList names;
        for (const QString& field : shape.columns.isEmpty() ? shape.table->fields : shape.columns)
            names << quoted_name(field);
        return QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), quoted_name(shape.table->name))
            + where_clause(shape.conditions) + QStringLiteral(" ORDER BY _id")
            + (shape.verb == 'l' ? lock_clause() : QString());
    });
    if (sql.isEmpty())
        return std::nullopt;
    QVariantList binds;
    append_values(binds, where);
    return select(sql, binds);
}

int Storage::update_rows(const TableDefinition& table, const QList<FieldValue>& set,
                         const QList<FieldValue>& where) {
    // SQL has no UPDATE without an assignment, so an empty list is a failure and not a change of 0
    // rows.
    if (set.isEmpty())
        return -1;
    const QString& sql = shaped_text({&table, 'u', names_of(set), names_of(where)}, [](const Shape& shape) {
        QStringList assignments;
        for (const QString& field : shape.columns)
            assignments << quoted_name(field) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2").arg(quoted_name(shape.table->name), assignments.join(u','))
            + where_clause(shape.conditions);
    });
    if (sql.isEmpty())
        return -1;
    QVariantList binds;
    // The new values come before the conditions, as their placeholders do: setting a to 1 where b
    // is 2 binds 1, then 2.
    append_values(binds, set);
    append_values(binds, where);
    return run(sql, binds, nullptr);
}

int Storage::delete_first_row(const TableDefinition& table, const QList<FieldValue>& where) {
    const QString& sql = shaped_text({&table, 'f', {}, names_of(where)}, [](const Shape& shape) {
        // The inner SELECT picks the matching row with the lowest _id, and both uses of %1 take
        // the table name. When nothing matches it yields NULL, no row is deleted and the result is
        // 0.
        return QStringLiteral("DELETE FROM %1 WHERE _id = (SELECT _id FROM %1").arg(quoted_name(shape.table->name))
            + where_clause(shape.conditions) + QStringLiteral(" ORDER BY _id LIMIT 1)");
    });
    if (sql.isEmpty())
        return -1;
    QVariantList binds;
    append_values(binds, where);
    return run(sql, binds, nullptr);
}

int Storage::delete_rows(const TableDefinition& table, const QList<FieldValue>& where) {
    // An empty condition list gives a DELETE without WHERE, which empties the table.
    const QString& sql = shaped_text({&table, 'd', {}, names_of(where)}, [](const Shape& shape) {
        return QStringLiteral("DELETE FROM %1").arg(quoted_name(shape.table->name)) + where_clause(shape.conditions);
    });
    if (sql.isEmpty())
        return -1;
    QVariantList binds;
    append_values(binds, where);
    return run(sql, binds, nullptr);
}
