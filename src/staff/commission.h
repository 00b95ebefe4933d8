#pragma once
// The commission arithmetic: a month's amounts totalled per staff name, and a total turned into its
// commission with a task amount and a ratio in percent.
#include "staff/commission_store.h"

#include <QList>
#include <QString>

struct StaffTotal {
    QString name;
    QString total; // the raw total as text
};

// Adds the amount to the row of exactly that name, or appends a row with the amount text unchanged
// (names in order of first appearance); an empty name is dropped.
void add_to_staff_total(QList<StaffTotal>& totals, const QString& name, const QString& amount);
QList<StaffTotal> staff_totals(const QList<StaffAmount>& amounts);

inline const QString kTargetMissed = QStringLiteral("未达标");

struct CommissionCells {
    QString amount;     // raw total − task
    QString ratio;      // the ratio text + "%"
    QString commission; // amount × ratio ÷ 100, at most two decimals, or kTargetMissed
};
// From the raw total, so working it out again gives the same cells. Texts that are no number count as 0.
CommissionCells commission_cells(const QString& raw_total, const QString& task, const QString& ratio);
