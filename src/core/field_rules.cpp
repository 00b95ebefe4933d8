#include "core/field_rules.h"

#include "core/gbk_text.h"
#include "core/included_items.h"
#include "core/number_text.h"

#include <QRegularExpression>

namespace {
QString number_text(double value) { return QString::number(value, 'f', value == qRound64(value) ? 0 : 2); }

Result<void> within(double value, double least, double most) {
    if (value < least || value > most)
        return failure(QStringLiteral("请输入%1到%2之间的数").arg(number_text(least), number_text(most)));
    return {};
}
} // namespace

namespace {
// Plain digits of the rule's form, before the range is looked at.
bool in_form(const QString& text, const NumberRule& rule) {
    if (!is_number_text(text) || (text.startsWith(u'-') && rule.range.least >= 0))
        return false;
    const qsizetype point = text.indexOf(u'.');
    return point < 0 || text.size() - point - 1 <= rule.places;
}

QString form_reason(const NumberRule& rule) {
    if (rule.places == 0)
        return QStringLiteral("请输入整数，例如 %1").arg(number_text(std::max(rule.range.least, 1.0)));
    return QStringLiteral("请输入数字，最多%1位小数，例如 10 或 12.5").arg(rule.places);
}
} // namespace

std::optional<double> ruled_number(const QString& text, const NumberRule& rule) {
    if (!in_form(text, rule))
        return std::nullopt;
    const double value = text.toDouble();
    if (value < rule.range.least || value > rule.range.most)
        return std::nullopt;
    return value;
}

Result<void> number_rule(const QString& text, const NumberRule& rule) {
    if (!in_form(text, rule))
        return failure(form_reason(rule));
    return within(text.toDouble(), rule.range.least, rule.range.most);
}

Result<void> included_items_rule(const QString& text) {
    const QList<IncludedItem> items = parse_included_items(text);
    // Anything the entries do not say again exactly (a stray mark, a name holding one) is refused.
    if (included_items_text(items) != text)
        return failure(QStringLiteral("项目的写法应为“项目名:次数&丨”"));
    for (const IncludedItem& item : items) {
        if (item.name.isEmpty())
            return failure(QStringLiteral("项目名称不能为空"));
        if (!ruled_number(item.count, kCountRule))
            return failure(item.name + QStringLiteral("的次数") + number_rule(item.count, kCountRule).error().message);
    }
    return {};
}

QString cent_text(double amount) { return rounded_decimal_text(number_to_text(amount), 2); }

double cent_amount(double amount) { return cent_text(amount).toDouble(); }

std::optional<int> term_months(const QString& text) {
    if (text.isEmpty())
        return 0;
    const std::optional<double> months = ruled_number(text, kMonthsRule);
    return months ? std::optional(int(*months)) : std::nullopt;
}

Result<void> money_rule(const QString& text, NumberRange range) {
    if (!in_form(text, {2, range}))
        return failure(QStringLiteral("请输入金额数字，例如 10 或 12.5"));
    return within(text.toDouble(), range.least, range.most);
}

Result<void> points_rule(const QString& text, NumberRange range) { return number_rule(text, {kPointsRule.places, range}); }

Result<void> count_rule(const QString& text, int least, int most) { return number_rule(text, {0, {double(least), double(most)}}); }

Result<void> icon_size_rule(const QString& text) { return count_rule(text, kLeastIconSize, kMostIconSize); }

Result<void> mobile_rule(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,11}$"));
    if (!digits.match(text).hasMatch())
        return failure(QStringLiteral("只能输入数字，最多11位"));
    return {};
}

Result<void> text_length_rule(const QString& text, int most_bytes) {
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
    if ((text.isEmpty() && may_be_empty) || choices.contains(text))
        return {};
    return failure(QStringLiteral("请从列表中选择"));
}
