#pragma once
// A month's 31 days from dated amounts: the rows of the month reports and their charts. Every month
// has 31 rows; a day that no date matches (or that the month lacks) shows "0".
#include <QList>
#include <QString>
#include <QStringList>

struct DatedAmount {
    QString date;   // as stored: "2024年5月7日"
    QString amount; // a number's text
};

// first: the amount of the first date equal to the day's key, as it is; summed: the sum of every
// equal date's amount, in the runtime's number form. A date with a time part matches no day.
enum class SameDay { first, summed };

// The amount texts of days 1 to 31 of the month text ("2024年5月").
QStringList month_day_amounts(const QString& month_text, const QList<DatedAmount>& amounts, SameDay same_day);
