#pragma once
// One rule per kind of field: money, points, counts, terms, days, discounts, included items, mobiles, texts,
// choices and the icon size. A rule passes or gives the short reason the operator is shown after the
// field's name (app/field_checks.h puts the two together at the field). The same number rules decide
// what a request may carry, on the front desk before anything is written or queued and on the server
// before any command runs (protocol/command_catalogue.h names each field's rule).
#include "core/result.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every field of the tables is a text of at most this many GBK bytes.
inline constexpr int kFieldBytes = 99;
// Icon sides that keep the main window on a 1280 × 800 screen.
inline constexpr int kLeastIconSize = 60;
inline constexpr int kMostIconSize = 120;

struct NumberRange {
    double least;
    double most;
};

// A number field: plain ASCII digits with at most `places` after one point (none: a whole number), a
// "-" only where the range goes below 0, within the range. Never blanks, an exponent, "+", NaN,
// infinity, hex, thousands separators or full-width digits.
struct NumberRule {
    int places;
    NumberRange range;
};
// Ten digits before the point: more than any shop's figure, and exact in a double to the cent.
inline constexpr double kMostFigure = 9999999999.99;
inline constexpr NumberRule kMoneyRule{2, {0, kMostFigure}};
// Points are earned one per unit of money, so they are held to the cent as well.
inline constexpr NumberRule kPointsRule{2, {0, kMostFigure}};
// Points given or spent: above 0.
inline constexpr NumberRule kPositivePointsRule{kPointsRule.places, {0.01, kMostFigure}};
// A consumption line's points: "-" where points were spent.
inline constexpr NumberRule kPointsChangeRule{2, {-kMostFigure, kMostFigure}};
inline constexpr NumberRule kCountRule{0, {0, 999999999}};
inline constexpr NumberRule kMonthsRule{0, {0, 1200}};
inline constexpr NumberRule kDiscountRule{2, {0, 10}};
// A discount a card type or a sale charges by: above 0 (0 would give it away), 10 for none.
inline constexpr NumberRule kChargedDiscountRule{kDiscountRule.places, {0.01, 10}};
// A term in days, as a locker is rented for: at least one whole day.
inline constexpr NumberRule kWholeDaysRule{0, {1, kCountRule.range.most}};
inline constexpr NumberRule kYearRule{0, {1900, 9999}};

// The number of a text the rule takes; nullopt for any other (the empty text among them).
std::optional<double> ruled_number(const QString& text, const NumberRule& rule);
// The same with the reason for a text it refuses.
Result<void> number_rule(const QString& text, const NumberRule& rule);
// An included-items text ("洗浴:10&丨搓背:0&丨", empty for none): each entry a name without ":", "&"
// or "丨" and a whole count.
Result<void> included_items_rule(const QString& text);

// An amount computed from others (a discount, a sum) as it is shown, booked and printed: rounded to
// the cent, halves up ("85.69143" -> "85.69", "11.36625" -> "11.37").
QString cent_text(double amount);
double cent_amount(double amount);
// A card type's term in whole months, read the same by the card issue and the renewal: empty is 0;
// nullopt for a text that is no whole number of months.
std::optional<int> term_months(const QString& text);
inline const QString kTermWrongMessage = QStringLiteral("卡种使用期限必须是整数月，请在卡种设置中修改！");

// Money as typed: a decimal number with at most two places, within the range.
inline constexpr NumberRange kAmountRange{0.01, 1000000};
// An amount paid or charged: above 0, to the cent.
inline constexpr NumberRule kPositiveAmountRule{kMoneyRule.places, kAmountRange};
Result<void> money_rule(const QString& text, NumberRange range = kAmountRange);
// Points as typed (at most two places), within the range.
Result<void> points_rule(const QString& text, NumberRange range = kPointsRule.range);
// A count: a whole number (digits only) within the range.
Result<void> count_rule(const QString& text, int least, int most);
// The icon size of the main window.
Result<void> icon_size_rule(const QString& text);
// A mobile number: digits only, at most 11 of them.
Result<void> mobile_rule(const QString& text);
// A text that fits its field.
Result<void> text_length_rule(const QString& text, int most_bytes = kFieldBytes);
// A text whose every character GBK can hold; refused as "LABEL包含无法保存的字符：X".
Result<void> gbk_rule(const QString& label, const QString& text);
// One of the offered choices, or empty when the field may stay empty.
Result<void> choice_rule(const QString& text, const QStringList& choices, bool may_be_empty);
