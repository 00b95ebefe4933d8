#pragma once
// The store's card types: online command 4, offline the rows of the local 项目设置表 that name a card type.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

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

// In the order the server or the local table holds them.
Result<QList<CardType>> store_card_types(StoreSession& session);
