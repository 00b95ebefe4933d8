/*
 * Works out a renewed card from its old fields and the card type without changing its inputs.
 * renewed_card combines the expiry and item rules and decides by the card kind whether the balance
 * moves.
 */
#include "core/card_renewal.h"

#include "core/date_text.h"
#include "core/included_items.h"
#include "core/number_text.h"

#include <cmath>

QString renewed_expiry(const QString& expiry, const QString& months, const QDate& today) {
    const QDate current = date_from_text(expiry);
    const int whole_months = int(std::trunc(text_to_number(months)));
    // addMonths keeps to the calendar: 31 January plus one month is the last day of February.
    return date_text((current.isValid() ? current : today).addMonths(whole_months));
}

QString merged_items(const QString& card_items, const QString& type_items) {
    QList<IncludedItem> items = parse_included_items(card_items);
    // Each entry of the card type looks for its name on the card: 洗浴 with 3 left and 10 added
    // becomes 13, and the card's own order is kept.
    for (const IncludedItem& added : parse_included_items(type_items)) {
        for (IncludedItem& item : items) {
            if (item.name != added.name)
                continue;
            // Unlimited uses stay unlimited: a period card renewed is not counted up twice.
            item.count = unlimited_uses(item.count) || unlimited_uses(added.count)
                ? kUnlimitedUses
                : number_to_text(text_to_number(item.count) + text_to_number(added.count));
            // Only the first item of that name is raised; going on would credit a duplicate too.
            break;
        }
    }
    return included_items_text(items);
}

QString discounted_price(const QString& price, const QString& discount) {
    return number_to_text(text_to_number(price) * text_to_number(discount) / 10.0);
}

RenewedFields renewed_card(const RenewedFields& card, const QString& card_kind, const QString& type_months,
                           const QString& type_items, const QString& amount, const QDate& today) {
    // Any other kind keeps its balance text untouched, not even reformatted.
    const QString balance = card_kind == kStoredValueCard
        ? number_to_text(text_to_number(card.balance) + text_to_number(amount))
        : card.balance;
    return {renewed_expiry(card.expiry, type_months, today), merged_items(card.items, type_items), balance};
}
