#include "members/card_type_text.h"

#include "core/card_renewal.h"
#include "core/included_items.h"
#include "core/number_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
const QString kPriceMark = QStringLiteral("价格:");
const QString kInStoreMark = QStringLiteral("场内折扣:");
const QString kPromotionMark = QStringLiteral("活动折扣:");
const QString kDiscountEnd = QStringLiteral("折");
const QString kMonthsMark = QStringLiteral("！11！");
const QString kMonthsEnd = QStringLiteral("个月");
const QString kTagEnd = QStringLiteral("￥");
const QString kItemEnd = QStringLiteral("&丨");
const QString kLineBreak = QStringLiteral("\r\n");

// Reads a tag from left to right, each part ending at the next mark after the previous part, so a
// mark that also occurs in an earlier part (a name holding "个月") does not shift the later parts.
class TagReader {
public:
    explicit TagReader(const QString& tag) : tag_(tag) {}
    // The text from the current position up to `end`; the position moves behind `end`.
    QString up_to(const QString& end) {
        if (position_ < 0)
            return {};
        const qsizetype found = tag_.indexOf(end, position_);
        if (found < 0) {
            position_ = -1;
            return {};
        }
        const QString part = tag_.mid(position_, found - position_);
        position_ = found + end.size();
        return part;
    }

private:
    const QString& tag_;
    qsizetype position_ = 0;
};
} // namespace

QString card_type_selection_tag(const CardType& type) {
    return type.name + kPriceMark + type.price + kInStoreMark + type.in_store_discount + kPromotionMark
        + type.promotion_discount + kDiscountEnd + type.included_items + kMonthsMark + type.months + kMonthsEnd
        + type.kind + kTagEnd;
}

CardType card_type_from_tag(const QString& tag) {
    TagReader reader(tag);
    CardType type;
    type.name = reader.up_to(kPriceMark);
    type.price = reader.up_to(kInStoreMark);
    type.in_store_discount = reader.up_to(kPromotionMark);
    type.promotion_discount = reader.up_to(kDiscountEnd);
    type.included_items = reader.up_to(kMonthsMark);
    type.months = reader.up_to(kMonthsEnd);
    type.kind = reader.up_to(kTagEnd);
    return type;
}

QString card_type_items_shown(const CardType& type, const QString& separator) {
    QString kind = type.kind;
    const QList<IncludedItem> items = parse_included_items(type.included_items);
    // The settings list does not carry the kind: only a stored-value type writes 0 for its items.
    if (kind.isEmpty() && !items.isEmpty()
        && std::all_of(items.begin(), items.end(), [](const IncludedItem& item) { return item.count == u'0'; }))
        kind = kStoredValueCard;
    QStringList shown;
    for (const QString& entry : type.included_items.split(kItemEnd, Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(u':');
        shown << (colon < 0 ? entry : shown_item({entry.left(colon), entry.mid(colon + 1)}, kind));
    }
    return shown.join(separator);
}

QString card_type_description(const CardType& type) {
    const QString items = card_type_items_shown(type, kLineBreak);
    return QStringLiteral("包含项目:") + kLineBreak + items + kLineBreak + kLineBreak + QStringLiteral("卡种场内折扣: ")
        + type.in_store_discount + kDiscountEnd + kLineBreak + QStringLiteral("卡片可使用期限: ") + type.months
        + kMonthsEnd;
}

QString price_after_discount(const QString& price, const QString& promotion_discount) {
    return number_to_text(std::round(text_to_number(price) * text_to_number(promotion_discount) / 10.0));
}

