#include "core/number_text.h"

#include <cmath>

double text_to_number(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

bool is_number_text(const QString& text) {
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const auto digits = [&] {
        const qsizetype first = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > first;
    };
    if (!digits())
        return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

std::optional<double> number_from_text(const QString& text) {
    if (!is_number_text(text))
        return std::nullopt;
    const double value = text.toDouble();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString number_to_text(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 13);
    if (text.contains(u'e')) {
        // Keep plain digits: the tables never hold exponent notation.
        const int digits = std::max(0, 12 - int(std::floor(std::log10(std::fabs(value)))));
        text = QString::number(value, 'f', std::min(digits, 12));
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

namespace {
// Adds one to a string of decimal digits.
QString increment_digits(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}
} // namespace

QString rounded_decimal_text(const QString& amount_text, int places) {
    // The runtime's form first: plain digits, at most 13 significant, whatever the stored text looked like.
    QString text = number_to_text(text_to_number(amount_text));
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || text.size() - point - 1 <= places)
        return negative ? QStringLiteral("-") + text : text;
    // The kept places as whole digits: "100.05" at one place -> "1000", rounded up by the next digit.
    QString digits = text.left(point) + text.mid(point + 1, places);
    if (text[point + 1 + places] >= u'5')
        digits = increment_digits(digits);
    QString whole = digits.left(digits.size() - places);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = digits.right(places);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString rounded = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    if (negative && rounded != QStringLiteral("0"))
        rounded.prepend(u'-');
    return rounded;
}

QString one_decimal_text(const QString& amount_text) { return rounded_decimal_text(amount_text, 1); }
