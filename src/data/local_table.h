#pragma once
// One local table file: a SQLite file holding one shop table, every field a text, records numbered
// 1… in insertion order. The file also keeps its table name and a salted hash of its password, so a
// file opens only with the password it was created with. Use on the GUI thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class LocalTable {
public:
    LocalTable() = default;
    ~LocalTable();
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    // Creates an empty table file (private to the user). Refuses when the file exists already, when a
    // field name is empty, repeated or longer than 16 GBK bytes. A failed create leaves no file behind.
    static bool create(const QString& path, const QString& table_name, const QStringList& fields,
                       const QString& password);
    // Closes every table open in the process.
    static void close_all();

    // False, with error_text(), when the file is missing, is no table file or the password is wrong.
    // On success record 1 is current (no record in an empty table).
    bool open(const QString& path, const QString& password);
    void close();
    bool is_open() const;
    QString error_text() const;

    QString current_table_name() const;
    QStringList field_names() const;
    int record_count() const;

    // Makes record n (1-based) current; false, and no current record, when there is none.
    bool go_to(int n);
    // Moves the current record forward; past the last record there is no current record.
    bool skip(int count = 1);
    // Number of the current record; 0 when there is none.
    int current_number() const;
    // The values of the current record in field order; empty when there is none.
    QStringList current_record() const;
    // A field of the current record, by number (1-based) or by name. Empty, with error_text(), when no
    // table is open or no record is current, or when the field does not exist.
    QString field(int n) const;
    QString field(const QString& name) const;

    // Hands every record (its number, its values in field order) to `visit`, in record order, from one
    // query read forward; false, with error_text(), for a failed read.
    bool visit_records(const std::function<void(int number, const QStringList& record)>& visit);
    // The records (values in field order, in record order) whose fields hold the given values and whose
    // `prefix_field` begins with `prefix`; nullopt, with error_text(), for an unknown field or a failed
    // read. Read as a range of an index on those fields, made on first use, so no record is walked. An
    // empty `prefix_field` reads the records of the given values alone.
    std::optional<QList<QStringList>> records_with_prefix(const QList<QPair<QString, QString>>& equal,
                                                          const QString& prefix_field, const QString& prefix);

    // Appends a record (values in field order; missing trailing fields empty; more values than fields
    // refused) and makes it current.
    bool append(const QStringList& values);
    // Appends the records in one transaction, all or none; the last becomes current.
    bool append_all(const QList<QStringList>& records);
    // Replaces every record by these, in one transaction: all of them or the table as it was.
    bool replace_all(const QList<QStringList>& records);
    // Overwrites the current record: values in field order, std::nullopt (or a missing trailing value)
    // leaves that field unchanged.
    bool modify(const QList<std::optional<QString>>& values);
    bool modify_field(const QString& name, const QString& value);
    // Deletes the current record; the records after it move up one number, and the next one (if any)
    // becomes current.
    bool remove_current();

private:
    bool fail(const QString& text) const;
    bool select_records(const QString& condition, const QVariantList& bound,
                        const std::function<void(const QStringList& record)>& visit);
    bool load_record(int number, qint64 after_row, int offset);
    bool check_current_record() const;
    bool missing_field() const;
    int field_index(const QString& name) const;
    bool write(const QString& statement, const QVariantList& values);
    bool write_each(const QString& statement, const QList<QVariantList>& value_sets, const QString& first = {});
    bool insert_records(const QList<QStringList>& records, bool replacing);

    QString connection_;
    QString table_name_;
    QStringList fields_;
    int current_number_ = 0;
    qint64 current_row_ = 0;
    QStringList current_values_;
    mutable QString error_;
};

