/*
 * Builds a month's column of amounts by matching each day's key against the stored date texts,
 * character for character.
 */
#include "core/day_totals.h"

#include "core/date_text.h"
#include "core/number_text.h"

namespace {
constexpr int kMonthDays = 31;

QString amount_of_day(const QString& key, const QList<DatedAmount>& amounts, SameDay same_day) {
    double sum = 0;
    for (const DatedAmount& amount : amounts) {
        if (amount.date != key)
            continue;
        // Returned as stored, without passing through a number, so its form is kept; later rows of
        // the same date are ignored.
        if (same_day == SameDay::first)
            return amount.amount;
        sum += text_to_number(amount.amount);
    }
    return same_day == SameDay::first ? QStringLiteral("0") : number_to_text(sum);
}
} // namespace

QStringList month_day_amounts(const QString& month_text, const QList<DatedAmount>& amounts, SameDay same_day) {
    QStringList days;
    // Each day scans the whole list, so the rows need no order.
    for (int day = 1; day <= kMonthDays; ++day)
        days << amount_of_day(day_key(month_text, day), amounts, same_day);
    return days;
}
