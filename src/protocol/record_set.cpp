#include "protocol/record_set.h"

#include "core/byte_buffers.h"
#include "core/gbk_text.h"

#include <QtEndian>

RecordSet::RecordSet(QStringList fields, QList<QStringList> rows) : fields_(std::move(fields)), rows_(std::move(rows)) {}

namespace {
// The text's size goes before its bytes: it is filled in once they are there.
void put_text(QByteArray& out, const QString& text) {
    const qsizetype size_at = out.size();
    put_u32(out, 0);
    append_gbk(out, text);
    qToBigEndian(quint32(out.size() - size_at - 4), out.data() + size_at);
}

struct Cursor {
    QByteArrayView bytes;
    qsizetype at = 0;
    std::optional<quint32> u32() {
        if (bytes.size() - at < 4)
            return std::nullopt;
        const quint32 value = get_u32(bytes.data() + at);
        at += 4;
        return value;
    }
    std::optional<QString> text() {
        const auto size = u32();
        if (!size || qsizetype(*size) > bytes.size() - at)
            return std::nullopt;
        QString value = from_gbk(bytes.sliced(at, *size));
        at += *size;
        return value;
    }
};
} // namespace

qsizetype encoded_bytes_at_most(const QStringList& texts) {
    qsizetype bytes = 0;
    for (const QString& text : texts)
        bytes += 4 + 2 * text.size();
    return bytes;
}

QByteArray RecordSet::encode() const {
    QByteArray out;
    qsizetype most = 8 + encoded_bytes_at_most(fields_);
    for (const QStringList& row : rows_)
        most += encoded_bytes_at_most(row) + 4 * std::max<qsizetype>(0, fields_.size() - row.size());
    out.reserve(most);
    put_u32(out, quint32(fields_.size()));
    for (const QString& name : fields_)
        put_text(out, name);
    put_u32(out, quint32(rows_.size()));
    for (const QStringList& row : rows_)
        for (qsizetype i = 0; i < fields_.size(); ++i)
            put_text(out, i < row.size() ? row[i] : QString());
    return out;
}

std::optional<RecordSet> RecordSet::decode(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return RecordSet();
    Cursor cursor{bytes};
    const auto field_count = cursor.u32();
    // Each name or value takes at least four bytes: a count beyond that is a broken set.
    if (!field_count || qsizetype(*field_count) > bytes.size() / 4)
        return std::nullopt;
    QStringList fields;
    for (quint32 i = 0; i < *field_count; ++i) {
        const auto name = cursor.text();
        if (!name)
            return std::nullopt;
        fields << *name;
    }
    const auto row_count = cursor.u32();
    if (!row_count || (*field_count == 0 && *row_count != 0)
        || qsizetype(*row_count) * qsizetype(*field_count) > bytes.size() / 4)
        return std::nullopt;
    QList<QStringList> rows;
    rows.reserve(*row_count);
    for (quint32 r = 0; r < *row_count; ++r) {
        QStringList row;
        for (quint32 i = 0; i < *field_count; ++i) {
            const auto value = cursor.text();
            if (!value)
                return std::nullopt;
            row << *value;
        }
        rows << row;
    }
    if (cursor.at != bytes.size())
        return std::nullopt;
    return RecordSet(fields, rows);
}

QString RecordSet::field(const QString& name) const { return field_of(int(current_), name); }

QString RecordSet::field_of(int row, const QString& name) const {
    const qsizetype column = fields_.indexOf(name);
    if (column < 0 || row < 0 || row >= rows_.size())
        return {};
    return rows_[row].value(column);
}

QList<QStringList> RecordSet::rows_of_fields(const QStringList& names) const {
    QList<qsizetype> columns;
    for (const QString& name : names)
        columns << fields_.indexOf(name);
    QList<QStringList> picked;
    picked.reserve(rows_.size());
    for (const QStringList& row : rows_) {
        QStringList values;
        values.reserve(columns.size());
        for (const qsizetype column : columns)
            values << (column < 0 ? QString() : row.value(column));
        picked << values;
    }
    return picked;
}

void RecordSet::close() {
    fields_.clear();
    rows_.clear();
    current_ = 0;
}
