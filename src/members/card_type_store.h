#pragma once
// The store's card types, rows of 项目设置表 that name one: the chooser's list (card_types), the settings window's
// list (card_type_list), the look-ups by name of the renewal (card_type_exists, card_type_by_name), the
// adding (add_count_card_type, add_stored_value_card_type, add_period_card_type) and deleting
// (delete_card_type) under the manager password, and the service item names the settings window offers
// (item_names). Offline the local rows of the store answer the reads; the writes and the settings lists are
// online only.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A card type as the card issue uses it.
struct CardType {
    QString name;                // 卡种名称
    QString price;               // 卡种价格
    QString in_store_discount;   // 卡种场内折扣
    QString promotion_discount;  // 卡种活动折扣
    QString included_items;      // 卡种包含项目: entries each ending with "&丨"
    QString months;              // 卡种使用期限
    QString kind;                // 卡类型
    bool operator==(const CardType&) const = default;
};

// The kinds a card type is made as, in the order of the settings window's pages.
inline const QStringList kCardKinds{QStringLiteral("次卡"), QStringLiteral("储值卡"), QStringLiteral("年限卡")};

namespace card_types {

// In the order the server or the local table holds them.
Result<QList<CardType>> list(StoreSession& session);
// The settings window's list, without the kind (card_type_list).
Result<QList<CardType>> listed(StoreSession& session);
// The store's card type of the name with its price, in-store discount, term and items; nullopt when
// the store has none of that name.
Result<std::optional<CardType>> named(StoreSession& session, const QString& name);
// Whether the store still has a card type of the name.
Result<bool> exists(StoreSession& session, const QString& name);
// The names of the store's service items (item_names).
Result<QStringList> service_item_names(StoreSession& session);

// The card type of its kind and the log line "卡种设置:" in one operation (the manager password
// approved it just before); the local record follows once the server took it.
Result<void> add(StoreSession& session, const CardType& type);
// The card type whose six listed cells are those of `type`, with the log line "卡种删除:"; then the
// local record of the store with the same six cells.
Result<void> remove(StoreSession& session, const CardType& type);

} // namespace card_types
