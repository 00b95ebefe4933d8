#include "app/report_list_sort.h"

#include "core/date_text.h"
#include "core/gbk_text.h"
#include "core/number_text.h"
#include "core/text_helpers.h"

#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace {
struct SortKey {
    QByteArray text;
    double number = 0;
    QTreeWidgetItem* row = nullptr;
};

// Seconds from a fixed origin; the clock's own zone plays no part.
double seconds_of(const QString& text) {
    const QDateTime when = text_to_date_time(text);
    return double(when.date().toJulianDay()) * 86400 + when.time().msecsSinceStartOfDay() / 1000;
}

SortKey key_of(QTreeWidgetItem* row, int column, bool case_sensitive, int type) {
    const QString text = row->text(column);
    switch (type) {
    case sort_type::text: return {to_gbk(case_sensitive ? text : upper_case_copy(text)), 0, row};
    case sort_type::date_time: return {{}, seconds_of(text), row};
    default: return {{}, std::round(text_to_number(text) * 1e7), row};
    }
}

bool known_type(int type) {
    return type == sort_type::text || type == sort_type::integer || type == sort_type::decimal
        || type == sort_type::date_time;
}
} // namespace

QString report_list_sort(QAbstractItemView& list, int column, bool ascending, bool case_sensitive, int type) {
    auto* tree = qobject_cast<QTreeWidget*>(&list);
    if (!tree)
        return kNotReportList;
    if (column < 0 || column > tree->columnCount() - 1)
        return kWrongColumn;
    if (!known_type(type))
        return kWrongSortType;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    QTreeWidgetItem* current = tree->currentItem();
    // From the last row up, so that the stable sort puts the lower of two equal rows first.
    const QList<QTreeWidgetItem*> rows = tree->invisibleRootItem()->takeChildren();
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        keys.push_back(key_of(*row, column, case_sensitive, type));
    const bool by_text = type == sort_type::text;
    std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        const SortKey& first = ascending ? a : b;
        const SortKey& second = ascending ? b : a;
        return by_text ? first.text < second.text : first.number < second.number;
    });
    QList<QTreeWidgetItem*> sorted;
    for (const SortKey& key : keys)
        sorted << key.row;
    tree->addTopLevelItems(sorted);
    if (current)
        tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
    return kSortDone;
}
