#include "core/text_helpers.h"

#include "core/gbk_text.h"

#include <algorithm>

int text_length(const QString& text) { return gbk_length(text); }

QString concat_texts(std::initializer_list<QString> texts) {
    QString joined;
    for (const QString& text : texts)
        joined += text;
    return joined;
}

QString upper_case_copy(const QString& text) {
    QString copy = text;
    for (QChar& c : copy)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return copy;
}

int text_compare(const QString& a, const QString& b) {
    const QByteArray left = to_gbk(a), right = to_gbk(b);
    const qsizetype n = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(left[i]), y = static_cast<unsigned char>(right[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

namespace {
bool same_character(QChar a, QChar b, bool case_insensitive) {
    if (!case_insensitive)
        return a == b;
    const auto fold = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 'a' + 'A') : c; };
    return fold(a) == fold(b);
}

// The 0-based index of the first match at or after `from`, or -1. An empty marker matches at 0 while
// the text from `from` on is not empty.
qsizetype find_marker(const QString& text, const QString& marker, qsizetype from, bool case_insensitive) {
    if (marker.isEmpty())
        return from < text.size() ? 0 : -1;
    for (qsizetype at = from; at + marker.size() <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < marker.size() && same_character(text[at + i], marker[i], case_insensitive))
            ++i;
        if (i == marker.size())
            return at;
    }
    return -1;
}
} // namespace

QString quote_text(const QString& text, const QString& start_marker, const QString& end_marker, int start_position,
                   bool case_insensitive) {
    const QString quote = QStringLiteral("\"");
    const QString start_mark = QString(start_marker).replace(QStringLiteral("#引号"), quote);
    const QString end_mark = QString(end_marker).replace(QStringLiteral("#引号"), quote);
    const qsizetype found = find_marker(text, start_mark, std::max(start_position, 1) - 1, case_insensitive);
    if (found < 0)
        return {};
    const qsizetype from = found + start_mark.size();
    const qsizetype end = find_marker(text, end_mark, from, case_insensitive);
    if (end - from <= 0)
        return {};
    return text.mid(from, end - from);
}

QString prefix_upper_bound(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty() && points.last() >= 0x10FFFF)
        points.removeLast();
    if (points.isEmpty())
        return {};
    uint& last = points.last();
    ++last;
    if (last >= 0xD800 && last <= 0xDFFF) // no character of its own: the first one after them
        last = 0xE000;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QStringList split_characters(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        characters.append(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return characters;
}

QStringList split_text_to_characters(const QString& text) {
    QString half_width = text;
    for (QChar& c : half_width) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
        else if (c.unicode() == 0x3000)
            c = QChar(u' ');
    }
    return split_characters(half_width);
}

QString percent_encode(const QString& text, bool keep_unreserved, bool as_utf8) {
    QString encoded;
    for (const char byte : as_utf8 ? text.toUtf8() : to_gbk(text)) {
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                                || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
        if (keep_unreserved && unreserved)
            encoded += QLatin1Char(byte);
        else
            encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}
