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
