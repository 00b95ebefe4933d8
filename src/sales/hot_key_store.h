#pragma once
// The hot keys F1 to F8 of the main window: the service items they may be bound to and the store's
// hot-key row (快捷键表), kept on the server and mirrored into the local table for offline mode.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <QStringList>
#include <optional>

constexpr int kHotKeyListCount = 8;

struct HotKeyItem {
    QString name;
    QString price; // as the entry holds it
};

namespace hot_keys {

// The item name, one blank, the discounted price (price × discount ÷ 10, to the cent) and "￥".
QString list_entry(const QString& name, const QString& price, const QString& discount);
// The item of an entry: the text before the first blank and the price between that blank and the next
// "￥". nullopt for a text that names no item: empty, without a blank or "￥", or a price that is no
// number.
std::optional<HotKeyItem> parse_entry(const QString& text);

// The entries of the store's service items (service_items), in the server's order; items without a name
// ("" or "NULL") are left out.
Result<QStringList> list_entries(StoreSession& session);
// The texts bound to F1 … F8 on the server (hot_key_row), F1 first.
Result<QStringList> saved(StoreSession& session);
// Binds the eight texts (F1 first). The server is asked first, offline too, whether the store has its
// row; the row is made when it has none, then written and logged in one operation, then mirrored.
Result<void> save(StoreSession& session, const QStringList& texts);

} // namespace hot_keys
