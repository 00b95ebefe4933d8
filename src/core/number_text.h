#pragma once
// Money and counts are texts in the tables. These helpers read them and write them back in the
// runtime's form: no trailing zeros, up to 13 significant digits.
#include <QString>
#include <optional>

// 0 for a text that is no number.
double text_to_number(const QString& text);
// Whether the text (blanks around it aside) reads as a finite number.
bool is_number_text(const QString& text);
// nullopt for a text that is no (finite) number.
std::optional<double> number_from_text(const QString& text);
QString number_to_text(double value);
