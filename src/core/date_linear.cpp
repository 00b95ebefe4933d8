/*
 * Counts days from a fixed origin; earlier dates come out negative.
 */
#include "core/date_linear.h"

#include <limits>

int date_to_linear(const QDate& date) {
    if (!date.isValid())
        return std::numeric_limits<int>::min();
    return int(QDate(1899, 12, 30).daysTo(date));
}
