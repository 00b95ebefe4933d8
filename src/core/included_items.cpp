#include "core/included_items.h"

#include "core/card_renewal.h"
#include "core/number_text.h"
#include "core/text_helpers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

QList<IncludedItem> parse_included_items(const QString& text) {
    QList<IncludedItem> items;
    for (const QString& piece : text.split(QStringLiteral("丨"), Qt::SkipEmptyParts))
        items.append({quote_text(piece, {}, QStringLiteral(":")), quote_text(piece, QStringLiteral(":"), QStringLiteral("&"))});
    return items;
}

QString included_items_text(const QList<IncludedItem>& items) {
    QString text;
    for (const IncludedItem& item : items)
        text += item.name + QStringLiteral(":") + item.count + kItemEntryEnd;
    return text;
}

int whole_uses(const QString& count) {
    const double value = text_to_number(count);
    return value > 0 ? int(std::min(std::floor(value), 1.0e9)) : 0;
}

bool unlimited_uses(const QString& count) { return whole_uses(count) >= whole_uses(kUnlimitedUses); }

QString shown_item(const IncludedItem& item, const QString& card_kind) {
    if (card_kind == kStoredValueCard)
        return item.name;
    if (card_kind == kPeriodCard || (card_kind.isEmpty() && unlimited_uses(item.count)))
        return item.name + QStringLiteral(" 不限次");
    return item.name + u' ' + item.count + QStringLiteral("次");
}

QString shown_items(const QString& text, const QString& card_kind, const QString& separator) {
    QStringList shown;
    for (const IncludedItem& item : parse_included_items(text))
        shown << shown_item(item, card_kind);
    return shown.join(separator);
}

namespace {
std::optional<int> use_count(const QString& text) {
    bool ok = false;
    const int count = text.toInt(&ok);
    return ok && count >= 0 && text == QString::number(count) ? std::optional(count) : std::nullopt;
}
} // namespace

bool takes_item_uses(const QString& uses) {
    for (const IncludedItem& use : parse_included_items(uses))
        if (use_count(use.count).value_or(1) > 0)
            return true;
    return false;
}

TakenUses take_item_uses(const QString& card_items, const QString& uses) {
    QList<IncludedItem> items = parse_included_items(card_items);
    bool changed = false;
    for (const IncludedItem& use : parse_included_items(uses)) {
        const std::optional<int> count = use_count(use.count);
        if (!count)
            return {card_items, kUsesWrongMessage};
        if (*count == 0)
            continue;
        const auto item = std::find_if(items.begin(), items.end(), [&](const IncludedItem& i) { return i.name == use.name; });
        if (item == items.end() || whole_uses(item->count) < *count)
            return {card_items, kUsesShortMessage};
        item->count = QString::number(whole_uses(item->count) - *count);
        changed = true;
    }
    return {changed ? included_items_text(items) : card_items, {}};
}
