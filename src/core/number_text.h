#pragma once
// Money and counts are texts in the tables. These helpers read them and write them back in the
// runtime's form: no trailing zeros, up to 13 significant digits.
#include <QString>

double text_to_number(const QString& text);
// Whether the text (blanks around it aside) reads as a finite number.
bool is_number_text(const QString& text);
QString number_to_text(double value);
