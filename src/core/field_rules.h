#pragma once
// One rule per kind of typed field: money, counts, mobiles, texts, choices and the icon size. A rule
// passes or gives the short reason the operator is shown after the field's name (app/field_checks.h
// puts the two together at the field).
#include "core/result.h"

#include <QString>
#include <QStringList>

// Every field of the tables is a text of at most this many GBK bytes.
inline constexpr int kFieldBytes = 99;
// Icon sides that keep the main window on a 1280 × 800 screen.
inline constexpr int kLeastIconSize = 60;
inline constexpr int kMostIconSize = 120;

struct NumberRange {
    double least;
    double most;
};
// Money: a decimal number (digits, at most two after the point, no sign) within the range.
inline constexpr NumberRange kAmountRange{0.01, 1000000};
Result<void> money_rule(const QString& text, NumberRange range = kAmountRange);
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
