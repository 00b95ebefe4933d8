#include "core/number_text.h"

#include <cmath>

double text_to_number(const QString& text) { return number_from_text(text).value_or(0.0); }

std::optional<double> number_from_text(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool is_number_text(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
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
