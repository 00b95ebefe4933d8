#include "core/included_items.h"

#include "core/text_helpers.h"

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
