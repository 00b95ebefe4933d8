#include "data/local_table.h"

#include "core/gbk_text.h"
#include "core/password_hash.h"
#include "core/text_helpers.h"
#include "protocol/table_definitions.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// File layout: table_info (table name, password salt and hash), table_fields (names by position) and
// records (a hidden ascending key, then the columns f1…fN). Column names are built from positions, so
// no field name ever becomes SQL text.
namespace {
const QString kNoTableText = QStringLiteral("未指定当前数据库或者指定数据库未打开");
const QString kNoFieldText = QStringLiteral("指定字段不存在");
constexpr int kHashIterations = 2000;
constexpr int kMaxFieldNameBytes = 16;

QSet<LocalTable*>& open_tables() {
    static QSet<LocalTable*> tables;
    return tables;
}

QString new_connection_name() {
    static int counter = 0;
    return QStringLiteral("local_table_%1").arg(++counter);
}

QSqlDatabase open_connection(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    db.open();
    return db;
}

void drop_connection(const QString& name) {
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

QByteArray password_hash(const QString& password, const QByteArray& salt) {
    return derive_password_key(password, salt, kHashIterations);
}

QString column(int index) { return QStringLiteral("f%1").arg(index + 1); }

QString column_list(int count) {
    QStringList columns;
    for (int i = 0; i < count; ++i)
        columns << column(i);
    return columns.join(QLatin1Char(','));
}

bool valid_fields(const QStringList& fields) {
    if (fields.isEmpty() || QSet<QString>(fields.begin(), fields.end()).size() != fields.size())
        return false;
    for (const QString& name : fields)
        if (name.isEmpty() || gbk_length(name) > kMaxFieldNameBytes)
            return false;
    return true;
}

bool exec(QSqlDatabase& db, const QString& statement, const QVariantList& values = {}) {
    QSqlQuery query(db);
    bool done = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return done && query.exec();
}

bool write_schema(QSqlDatabase& db, const QString& table_name, const QStringList& fields,
                  const QString& password) {
    QStringList columns;
    for (int i = 0; i < fields.size(); ++i)
        columns << column(i) + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    const QByteArray salt = new_password_salt();
    bool ok = db.transaction()
              && exec(db, QStringLiteral("CREATE TABLE table_info (key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
              && exec(db, QStringLiteral("CREATE TABLE table_fields (position INTEGER PRIMARY KEY, name TEXT NOT NULL)"))
              && exec(db, QStringLiteral("CREATE TABLE records (row_key INTEGER PRIMARY KEY AUTOINCREMENT, %1)")
                              .arg(columns.join(QLatin1Char(','))))
              && exec(db, QStringLiteral("INSERT INTO table_info VALUES ('table_name', ?), ('password_salt', ?),"
                                         " ('password_hash', ?)"),
                      {table_name, QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(password_hash(password, salt).toHex())});
    for (int i = 0; ok && i < fields.size(); ++i)
        ok = exec(db, QStringLiteral("INSERT INTO table_fields VALUES (?, ?)"), {i + 1, fields[i]});
    if (ok)
        return db.commit();
    db.rollback();
    return false;
}

// The table_info values by key; empty when the file holds no table.
QHash<QString, QString> read_info(QSqlDatabase& db) {
    QHash<QString, QString> info;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT key, value FROM table_info")))
        while (query.next())
            info.insert(query.value(0).toString(), query.value(1).toString());
    return info;
}

QStringList read_fields(QSqlDatabase& db) {
    QStringList fields;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT name FROM table_fields ORDER BY position")))
        while (query.next())
            fields << query.value(0).toString();
    return fields;
}
} // namespace

bool LocalTable::create(const QString& path, const QString& table_name, const QStringList& fields,
                        const QString& password) {
    if (QFileInfo::exists(path) || !valid_fields(fields))
        return false;
    // Built under another name and renamed when complete, so a crash never leaves a half-made table
    // that would pass for an existing one.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    const QString name = new_connection_name();
    bool ok = false;
    {
        QSqlDatabase db = open_connection(name, part);
        ok = db.isOpen() && write_schema(db, table_name, fields, password);
    }
    drop_connection(name);
    ok = ok && QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner) && QFile::rename(part, path);
    if (!ok)
        QFile::remove(part);
    return ok;
}

void LocalTable::close_all() {
    const QSet<LocalTable*> tables = open_tables();
    for (LocalTable* table : tables)
        table->close();
}

LocalTable::~LocalTable() { close(); }

bool LocalTable::open(const QString& path, const QString& password) {
    close();
    error_.clear();
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("本地表文件不存在：") + path);
    connection_ = new_connection_name();
    open_tables().insert(this);
    QHash<QString, QString> info;
    QStringList fields;
    {
        QSqlDatabase db = open_connection(connection_, path);
        info = read_info(db);
        fields = read_fields(db);
    }
    if (info.value(QStringLiteral("table_name")).isEmpty() || fields.isEmpty()) {
        close();
        return fail(QStringLiteral("不是本地表文件：") + path);
    }
    const QByteArray salt = QByteArray::fromHex(info.value(QStringLiteral("password_salt")).toLatin1());
    const QByteArray stored = QByteArray::fromHex(info.value(QStringLiteral("password_hash")).toLatin1());
    if (!same_password_key(password_hash(password, salt), stored)) {
        close();
        return fail(QStringLiteral("本地表密码错误：") + path);
    }
    table_name_ = info.value(QStringLiteral("table_name"));
    fields_ = fields;
    go_to(1);
    return true;
}

void LocalTable::close() {
    if (connection_.isEmpty())
        return;
    drop_connection(connection_);
    open_tables().remove(this);
    connection_.clear();
    table_name_.clear();
    fields_.clear();
    current_number_ = 0;
    current_row_ = 0;
    current_values_.clear();
}

bool LocalTable::is_open() const { return !fields_.isEmpty(); }
QString LocalTable::error_text() const { return error_; }
QString LocalTable::current_table_name() const { return table_name_; }
QStringList LocalTable::field_names() const { return fields_; }

int LocalTable::record_count() const {
    if (!is_open())
        return 0;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM records")) && query.next() ? query.value(0).toInt() : 0;
}

bool LocalTable::go_to(int n) { return load_record(n, 0, n - 1); }

bool LocalTable::skip(int count) {
    if (current_number_ < 1)
        return false;
    if (count >= 1)
        return load_record(current_number_ + count, current_row_, count - 1);
    return go_to(current_number_ + count);
}

// Reads the record that lies `offset` records after the first one whose key exceeds after_row.
bool LocalTable::load_record(int number, qint64 after_row, int offset) {
    current_number_ = 0;
    current_row_ = 0;
    current_values_.clear();
    if (!is_open() || number < 1)
        return false;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral("SELECT row_key, %1 FROM records WHERE row_key > ? ORDER BY row_key LIMIT 1 OFFSET ?")
                      .arg(column_list(fields_.size())));
    query.addBindValue(after_row);
    query.addBindValue(offset);
    if (!query.exec() || !query.next())
        return false;
    current_number_ = number;
    current_row_ = query.value(0).toLongLong();
    for (int i = 0; i < fields_.size(); ++i)
        current_values_ << query.value(i + 1).toString();
    return true;
}

int LocalTable::current_number() const { return current_number_; }
QStringList LocalTable::current_record() const { return current_values_; }

bool LocalTable::fail(const QString& text) const {
    error_ = text;
    return false;
}

// The error the table readers report when there is nothing to read.
bool LocalTable::check_current_record() const {
    if (current_number_ > 0)
        return true;
    return fail(kNoTableText);
}

bool LocalTable::missing_field() const { return fail(kNoFieldText);
}

int LocalTable::field_index(const QString& name) const {
    const int index = fields_.indexOf(name);
    if (index < 0 && is_open())
        missing_field();
    return index;
}

QString LocalTable::field(int n) const {
    if (is_open() && (n < 1 || n > fields_.size())) {
        missing_field();
        return {};
    }
    return check_current_record() ? current_values_[n - 1] : QString();
}

QString LocalTable::field(const QString& name) const {
    if (!is_open()) {
        check_current_record();
        return {};
    }
    const int index = field_index(name);
    return index >= 0 && check_current_record() ? current_values_[index] : QString();
}

bool LocalTable::write(const QString& statement, const QVariantList& values) {
    return write_each(statement, {values});
}

// One transaction for every set of values, after the `first` statement when one is given: all are
// written or none.
bool LocalTable::write_each(const QString& statement, const QList<QVariantList>& value_sets, const QString& first) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery query(db);
    bool done = (first.isEmpty() || query.exec(first)) && query.prepare(statement);
    for (auto values = value_sets.cbegin(); done && values != value_sets.cend(); ++values) {
        for (int i = 0; i < values->size(); ++i)
            query.bindValue(i, values->at(i));
        done = query.exec();
    }
    if (done && db.commit())
        return true;
    const QString text = query.lastError().text();
    db.rollback();
    return fail(text.trimmed().isEmpty() ? db.lastError().text() : text);
}

std::optional<QList<QStringList>> LocalTable::records_with_prefix(const QList<QPair<QString, QString>>& equal,
                                                                  const QString& prefix_field, const QString& prefix) {
    if (!is_open()) {
        fail(kNoTableText);
        return std::nullopt;
    }
    QStringList keys, conditions;
    QVariantList bound;
    for (const auto& [name, value] : equal) {
        const int index = field_index(name);
        if (index < 0)
            return std::nullopt;
        keys << column(index);
        conditions << column(index) + QStringLiteral(" = ?");
        bound << value;
    }
    if (!prefix_field.isEmpty()) {
        const int prefix_index = field_index(prefix_field);
        if (prefix_index < 0)
            return std::nullopt;
        keys << column(prefix_index);
        conditions << column(prefix_index) + QStringLiteral(" >= ?");
        bound << prefix;
        if (const QString upper = prefix_upper_bound(prefix); !upper.isEmpty()) {
            conditions << column(prefix_index) + QStringLiteral(" < ?");
            bound << upper;
        }
    }
    if (!write(QStringLiteral("CREATE INDEX IF NOT EXISTS by_%1 ON records (%2)")
                   .arg(keys.join(QLatin1Char('_')), keys.join(QLatin1Char(','))),
               {}))
        return std::nullopt;
    QList<QStringList> records;
    if (!select_records(QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")), bound,
                        [&records](const QStringList& record) { records << record; }))
        return std::nullopt;
    return records;
}

bool LocalTable::visit_records(const std::function<void(int number, const QStringList& record)>& visit) {
    if (!is_open())
        return fail(kNoTableText);
    int number = 0;
    return select_records({}, {}, [&](const QStringList& record) { visit(++number, record); });
}

bool LocalTable::select_records(const QString& condition, const QVariantList& bound,
                                const std::function<void(const QStringList& record)>& visit) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM records%2 ORDER BY row_key").arg(column_list(fields_.size()), condition));
    for (const QVariant& value : bound)
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError().text());
    QStringList record;
    while (query.next()) {
        record.clear();
        for (int i = 0; i < fields_.size(); ++i)
            record << query.value(i).toString();
        visit(record);
    }
    return true;
}

bool LocalTable::append(const QStringList& values) {
    return append_all({values});
}

bool LocalTable::append_all(const QList<QStringList>& records) { return insert_records(records, false); }

bool LocalTable::replace_all(const QList<QStringList>& records) { return insert_records(records, true); }

bool LocalTable::insert_records(const QList<QStringList>& records, bool replacing) {
    if (!is_open())
        return fail(kNoTableText);
    if (records.isEmpty() && !replacing)
        return true;
    QList<QVariantList> value_sets;
    for (const QStringList& values : records) {
        if (values.size() > fields_.size())
            return fail(QStringLiteral("值的个数多于字段数"));
        QVariantList bound;
        for (int i = 0; i < fields_.size(); ++i)
            // A null text is stored as the empty one: fields are never NULL.
            bound << (i < values.size() && !values[i].isNull() ? values[i] : QString(""));
        value_sets << bound;
    }
    const QStringList marks(fields_.size(), QStringLiteral("?"));
    if (!write_each(QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                        .arg(column_list(fields_.size()), marks.join(QLatin1Char(','))),
                    value_sets, replacing ? QStringLiteral("DELETE FROM records") : QString()))
        return false;
    // The last record becomes current; none when the table was replaced by nothing.
    return go_to(record_count()) || records.isEmpty();
}

bool LocalTable::modify(const QList<std::optional<QString>>& values) {
    if (current_number_ < 1)
        return fail(kNoTableText);
    if (values.size() > fields_.size())
        return fail(QStringLiteral("值的个数多于字段数"));
    QStringList assignments;
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        if (!values[i])
            continue;
        assignments << column(i) + QStringLiteral(" = ?");
        bound << (values[i]->isNull() ? QString("") : *values[i]);
    }
    if (assignments.isEmpty())
        return true;
    bound << current_row_;
    if (!write(QStringLiteral("UPDATE records SET %1 WHERE row_key = ?").arg(assignments.join(QLatin1Char(','))),
               bound))
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (values[i])
            current_values_[i] = *values[i];
    return true;
}

bool LocalTable::modify_field(const QString& name, const QString& value) {
    const int index = field_index(name);
    if (index < 0)
        return false;
    QList<std::optional<QString>> values(index + 1);
    values[index] = value;
    return modify(values);
}

bool LocalTable::remove_current() {
    if (current_number_ < 1)
        return fail(kNoTableText);
    if (!write(QStringLiteral("DELETE FROM records WHERE row_key = ?"), {current_row_}))
        return false;
    go_to(current_number_);
    return true;
}

