#include "core/text_helpers.h"

#include "core/gbk_text.h"

int text_length(const QString& text) { return gbk_length(text); }

QString concat_texts(std::initializer_list<QString> texts) {
    QString joined;
    for (const QString& text : texts)
        joined += text;
    return joined;
}

QString percent_encode(const QString& text, bool keep_unreserved, bool as_utf8) {
    QString encoded;
    for (const char byte : as_utf8 ? text.toUtf8() : to_gbk(text)) {
        const auto value = uchar(byte);
        const bool unreserved = (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z')
            || (value >= 'a' && value <= 'z') || value == '-' || value == '.';
        if (keep_unreserved && unreserved)
            encoded += QChar(value);
        else
            encoded += QStringLiteral("%%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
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

QString quote_text(const QString& text, const QString& left, const QString& right, int start) {
    const QString quote = QStringLiteral("\"");
    const QString left_mark = QString(left).replace(QStringLiteral("#引号"), quote);
    const QString right_mark = QString(right).replace(QStringLiteral("#引号"), quote);
    qsizetype from = start;
    if (!left_mark.isEmpty()) {
        const qsizetype at = text.indexOf(left_mark, start);
        if (at < 0)
            return {};
        from = at + left_mark.size();
    }
    const qsizetype end = text.indexOf(right_mark, from);
    if (end < 0 || right_mark.isEmpty())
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
