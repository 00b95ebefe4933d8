#pragma once
// Money and counts are texts in the tables. These helpers read them and write them back in the
// runtime's form: no trailing zeros, up to 13 significant digits.
#include <QString>
#include <optional>

// A stored text read as a number (blanks around it aside); 0 for a text that is no number.
double text_to_number(const QString& text);
// Whether the text is a number in plain digits: an optional "-", ASCII digits, at most one point with
// digits on both sides; no blanks, exponent, sign "+", NaN, infinity, hex or separators.
bool is_number_text(const QString& text);
// The number of such a text; nullopt for any other.
std::optional<double> number_from_text(const QString& text);
QString number_to_text(double value);
// An amount text for display: the text's number rounded to one decimal, halves away from zero, in the
// runtime's form ("12.0" -> "12", "3.25" -> "3.3", "-2.25" -> "-2.3"). The decimal text is rounded, not
// the double, so "100.05" gives "100.1". A text that is no number gives "0".
QString one_decimal_text(const QString& amount_text);
// The same at the given number of decimal places ("1.005" at 2 -> "1.01", "123.4567" -> "123.46").
QString rounded_decimal_text(const QString& amount_text, int places);
