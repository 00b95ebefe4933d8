#pragma once
// Dates as whole day numbers, so that two dates compare as numbers.
#include <QDate>

// The days since 30 December 1899 (the day numbers of spreadsheet programs); an invalid date lies
// before every day.
int date_to_linear(const QDate& date);
