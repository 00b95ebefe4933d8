#pragma once
// The included-items text of card types and member cards: entries of an item name, ":", a count and
// "&丨", written one after the other ("洗浴:10&丨搓背:0&丨"). A count card counts the uses of each item,
// a stored-value card writes 0 and a period card 9999 (unlimited).
#include <QList>
#include <QString>

inline const QString kItemEntryEnd = QStringLiteral("&丨");

struct IncludedItem {
    QString name;
    QString count;
    bool operator==(const IncludedItem&) const = default;
};

// The entries in order. Each piece between the "丨" marks gives the name before its ":" and the count
// between the ":" and the next "&"; a mark that is missing leaves that part empty.
QList<IncludedItem> parse_included_items(const QString& text);
// name ":" count "&丨" for every item, in order.
QString included_items_text(const QList<IncludedItem>& items);

// The whole uses a count text stands for: its whole part, 0 for no number or one below 0.
int whole_uses(const QString& count);

// The count of a period card's items: unlimited uses.
inline const QString kUnlimitedUses = QStringLiteral("9999");
// Whether a count stands for unlimited uses (a period card's count, or more).
bool unlimited_uses(const QString& count);

// One entry as the operator reads it: "洗浴 10次" on a count card, "洗浴 不限次" on a period card (or,
// where the kind is not known, for an unlimited count), the bare name on a stored-value card, whose items
// only say what it pays for.
QString shown_item(const IncludedItem& item, const QString& card_kind);
// Every entry so, in order, separated by `separator`.
QString shown_items(const QString& text, const QString& card_kind, const QString& separator = QStringLiteral("，"));

// The uses of one sale, "name:n&丨…" with n a whole number ≥ 0, taken off the card's items (the first
// entry of each name; a fractional count counts by its whole part). The new items text, or the refusal:
// kUsesShortMessage when an item is not on the card or holds fewer uses, kUsesWrongMessage when a use
// is no whole number.
struct TakenUses {
    QString items;   // the card's items afterwards
    QString refusal; // empty when the uses were taken
};
inline const QString kUsesShortMessage = QStringLiteral("卡内剩余次数不足，请重新读卡！");
inline const QString kUsesWrongMessage = QStringLiteral("使用次数错误！");
TakenUses take_item_uses(const QString& card_items, const QString& uses);
// Whether the uses text takes any use.
bool takes_item_uses(const QString& uses);
