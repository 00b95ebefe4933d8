#pragma once
// The texts made of a card type: the chooser panel's description and the selection tag that carries
// the type from the chooser to the new member form.
#include "members/card_type_store.h"

#include <QString>

// name "价格:" price "场内折扣:" discount "活动折扣:" promotion "折" items "！11！" months "个月" kind "￥"
QString card_type_selection_tag(const CardType& type);
// The type back out of a tag; a part whose markers are missing is empty.
CardType card_type_from_tag(const QString& tag);
// The included items as the operator reads them ("洗浴 10次", "洗浴 不限次", a stored-value type's bare
// names), separated by `separator`; an entry without ":" is shown as it is.
QString card_type_items_shown(const CardType& type, const QString& separator = QStringLiteral("，"));
// The chooser panel's description: the included items one per line, the in-store discount and the term.
QString card_type_description(const CardType& type);

// Price × promotion discount ÷ 10, rounded to a whole number (halves away from zero).
QString price_after_discount(const QString& price, const QString& promotion_discount);
