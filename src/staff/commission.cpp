/*
 * Sums amounts per staff name and works out one row's commission cells. Amounts come in and go out
 * as text and are numbers only during the arithmetic.
 */
#include "staff/commission.h"

#include "core/number_text.h"

namespace {
// An amount this close to zero counts as a missed target, so rounding noise earns nothing.
constexpr double kNumberTolerance = 0.0000001;
}

void add_to_staff_total(QList<StaffTotal>& totals, const QString& name, const QString& amount) {
    for (StaffTotal& row : totals)
        if (row.name == name) {
            row.total = number_to_text(text_to_number(row.total) + text_to_number(amount));
            return;
        }
    if (!name.isEmpty())
        totals << StaffTotal{name, amount};
}

QList<StaffTotal> staff_totals(const QList<StaffAmount>& amounts) {
    QList<StaffTotal> totals;
    for (const StaffAmount& amount : amounts)
        add_to_staff_total(totals, amount.name, amount.amount);
    return totals;
}

// A total of 12000 with task 10000 and ratio 10 leaves 2000 and a commission of 200. A total of
// 800 with task 1000 leaves -200 and kTargetMissed.
CommissionCells commission_cells(const QString& raw_total, const QString& task, const QString& ratio) {
    const double amount = text_to_number(raw_total) - text_to_number(task);
    CommissionCells cells{number_to_text(amount), ratio + QStringLiteral("%"), kTargetMissed};
    if (amount > kNumberTolerance)
        cells.commission = rounded_decimal_text(number_to_text(amount * text_to_number(ratio) / 100), 2);
    return cells;
}
