/*
 * Builds the plain text of the checkout receipt and the points receipt from strings the caller has
 * already formatted; it loads, calculates and prints nothing.
 */
#include "checkout/member_receipts.h"

#include "checkout/member_checkout_store.h"
#include "core/card_renewal.h"
#include "core/included_items.h"

namespace {
// Must stay above the next two constants: they append it, and constants in one file are
// initialized from top to bottom.
const QString kEnd = QStringLiteral("\r\n");
const QString kStars = QString(32, QLatin1Char('*')) + kEnd;
const QString kThanks = QStringLiteral("感谢您的光临，祝您生活愉快") + kEnd;

// "name:count" per item; a period card's as "name:不限次"; none for a stored-value card, whose items
// hold no uses.
QString left_item_lines(const MemberCardInfo& card) {
    if (card.kind == kStoredValueCard)
        return {};
    QString lines;
    // A count card's item with the count 5 prints as its name followed by ":5".
    for (const IncludedItem& item : parse_included_items(card.items))
        lines += item.name + QStringLiteral(":") + (card.kind == kPeriodCard ? QStringLiteral("不限次") : item.count) + kEnd;
    return lines;
}
} // namespace

// The card passed in must be the one read after the sale, as finish_sale does: the balance and the
// remaining items are printed straight from it.
QString member_checkout_receipt_text(const MemberReceipt& r) {
    QString text = QStringLiteral("门店名称:") + r.store_name + kEnd + kStars;
    text += QStringLiteral("消费项目:    ") + kEnd + member_checkouts::sale_lines(r.lines, kEnd);
    // kStars already ends its line, so the extra kEnd prints a blank line.
    text += kStars + kEnd;
    text += QStringLiteral("会员卡号:    ") + r.card.card_number + kEnd;
    text += QStringLiteral("卡片余额:    ") + r.card.balance + kEnd;
    text += QStringLiteral("到期日期:    ") + r.card.expiry + kEnd;
    text += QStringLiteral("本次余额消费:    ") + r.balance_part + QStringLiteral("元") + kEnd;
    text += QStringLiteral("本次现金消费:    ") + r.cash_due + QStringLiteral("元") + kEnd;
    text += QStringLiteral("总消费:") + r.total + QStringLiteral("元") + kEnd;
    text += QStringLiteral("卡内剩余项目:") + kEnd + left_item_lines(r.card);
    text += QStringLiteral("时间: ") + r.time_text + kEnd + QStringLiteral("收银员: ") + r.operator_name + kEnd;
    return text + kThanks + kStars;
}

// Takes the points as they stand after the deduction from the caller; current_points and points
// are printed as given, with no subtraction here.
QString points_receipt_text(const PointsReceipt& r) {
    return QStringLiteral("门店名称:") + r.store_name + kEnd + kStars + QStringLiteral("会员卡号:    ") + r.card_number
        + kEnd + QStringLiteral("现有积分:    ") + r.current_points + kEnd + kEnd + QStringLiteral("本次消费积分:    ")
        + r.points + kEnd + QStringLiteral("时间: ") + r.time_text + kEnd + QStringLiteral("收银员: ") + r.operator_name
        + kEnd + kThanks + kEnd + kStars + kEnd;
}
