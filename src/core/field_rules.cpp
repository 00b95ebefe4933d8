/*
 * Checks typed fields and answers with either success or a message for the operator. The number
 * rules test the form of the text first and its range second, so within only ever sees a plain
 * number.
 */
#include "core/field_rules.h"

#include "core/gbk_text.h"

#include <QRegularExpression>

namespace {
// Limits read naturally in the message: 1000000 without decimals, 0.01 with two.
QString number_text(double value) { return QString::number(value, 'f', value == qRound64(value) ? 0 : 2); }

Result<void> within(double value, double least, double most) {
    // Both limits themselves are allowed.
    if (value < least || value > most)
        return failure(QStringLiteral("请输入%1到%2之间的数").arg(number_text(least), number_text(most)));
    return {};
}
} // namespace

Result<void> money_rule(const QString& text, NumberRange range) {
    // At most nine digits before the point, whatever range the caller passes. A text like "0" has
    // the right form and is refused by the default range instead.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,2})?$"));
    if (!decimal.match(text).hasMatch())
        return failure(QStringLiteral("请输入金额数字，例如 10 或 12.5"));
    return within(text.toDouble(), range.least, range.most);
}

Result<void> count_rule(const QString& text, int least, int most) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return failure(QStringLiteral("请输入整数，例如 %1").arg(least));
    return within(text.toDouble(), least, most);
}

Result<void> icon_size_rule(const QString& text) { return count_rule(text, kLeastIconSize, kMostIconSize); }

Result<void> mobile_rule(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,11}$"));
    if (!digits.match(text).hasMatch())
        return failure(QStringLiteral("只能输入数字，最多11位"));
    return {};
}

Result<void> text_length_rule(const QString& text, int most_bytes) {
    // Measured in GBK bytes: with 99 allowed, 49 Chinese characters (98 bytes) fit and 50 do not.
    if (gbk_length(text) > most_bytes)
        return failure(QStringLiteral("太长了，最多%1个字母或%2个汉字").arg(most_bytes).arg(most_bytes / 2));
    return {};
}

Result<void> gbk_rule(const QString& label, const QString& text) {
    const QStringList unholdable = gbk_unholdable(text);
    if (!unholdable.isEmpty())
        return failure(QStringLiteral("%1包含无法保存的字符：%2").arg(label, unholdable.join(QStringLiteral("、"))));
    return {};
}

Result<void> choice_rule(const QString& text, const QStringList& choices, bool may_be_empty) {
    // An empty text also passes when the choices themselves contain it.
    if ((text.isEmpty() && may_be_empty) || choices.contains(text))
        return {};
    return failure(QStringLiteral("请从列表中选择"));
}
