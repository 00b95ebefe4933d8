#pragma once
// A table's rows as text: field names, then rows of text values, read by field name.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList fields, QList<QStringList> rows);

    // Bytes on the wire: u32 field count, the names, u32 row count, each row's values; texts as
    // u32 length + GBK bytes. nullopt when the bytes are truncated or a row is short.
    QByteArray encode() const;
    static std::optional<RecordSet> decode(QByteArrayView bytes);

    int record_count() const { return int(rows_.size()); }
    const QStringList& fields() const { return fields_; }
    const QList<QStringList>& rows() const { return rows_; }
    // The named field of the current record; empty when there is no such field or no current record.
    QString field(const QString& name) const;
    QString field_of(int row, const QString& name) const;
    // Every row's values of the named fields, in that order; a field the set lacks gives empty texts.
    QList<QStringList> rows_of_fields(const QStringList& names) const;
    bool eof() const { return current_ >= rows_.size(); }
    void move_first() { current_ = 0; }
    void move_next() { if (current_ < rows_.size()) ++current_; }
    void close();
    bool operator==(const RecordSet& other) const { return fields_ == other.fields_ && rows_ == other.rows_; }

private:
    QStringList fields_;
    QList<QStringList> rows_;
    qsizetype current_ = 0;
};

// The most bytes the texts take in an encoded set: a GBK character is one or two bytes, each text has
// its size.
qsizetype encoded_bytes_at_most(const QStringList& texts);
