#pragma once
// A card type as the card issue uses it, and the texts made of it: the chooser panel's description and
// the selection tag that carries the type from the chooser to the new member form.
#include <QString>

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

// name "价格:" price "场内折扣:" discount "活动折扣:" promotion "折" items "！11！" months "个月" kind "￥"
QString card_type_selection_tag(const CardType& type);
// The type back out of a tag; a part whose markers are missing is empty.
CardType card_type_from_tag(const QString& tag);
// The chooser panel's description: the included items one per line, the in-store discount and the term.
QString card_type_description(const CardType& type);

// Price × promotion discount ÷ 10, rounded to a whole number (halves away from zero).
QString price_after_discount(const QString& price, const QString& promotion_discount);

// The chooser's panel host: one 380-pixel slot per card type and one more.
int card_host_height(int card_type_count);
