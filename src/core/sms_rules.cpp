#include "core/sms_rules.h"

#include "core/text_helpers.h"

bool within_sending_hours(int hour) { return hour >= kFirstSendingHour && hour <= kLastSendingHour; }

QString mobile_number(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 11)
        return {};
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return {};
    return trimmed;
}

QString join_mobile_numbers(const QStringList& numbers) { return numbers.join(u' '); }

QStringList split_mobile_numbers(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(u' ');
}

bool signature_entered(const QString& signature) {
    const QString upper = upper_case_copy(signature);
    return !signature.isEmpty() && upper != QStringLiteral("XX休闲会员") && upper != QStringLiteral("XX休闲会所");
}
