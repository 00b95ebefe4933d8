/*
 * Composes two plain texts, the receipt of a goods sale and the outbound form, from values that
 * are already formatted. Neither function prints or calculates: totals, balances and stock figures
 * go in exactly as the caller gives them.
 */
#include "printing/goods_receipts.h"

#include "printing/receipt_layout.h"

namespace {
const QString kBreak = QStringLiteral("\r\n");
const QString kStars = kReceiptStars + kBreak;
} // namespace

QString supermarket_receipt_text(const SupermarketReceipt& r) {
    // With name 可乐, price 3, quantity 2 and amount 6, an online line reads "可乐/3  X2 次=6元";
    // otherwise the price drops out and it reads "可乐   X2 次=6元".
    QString text = kBreak + QStringLiteral("门店名称:") + r.store_name + kBreak + kStars + QStringLiteral("消费项目:    ") + kBreak;
    for (const CartLine& line : r.lines)
        text += line.name + (r.online ? QStringLiteral("/") + line.price + QStringLiteral("  X") : QStringLiteral("   X"))
                + line.quantity + QStringLiteral(" 次=") + line.amount + QStringLiteral("元") + kBreak;
    text += kStars + kBreak;
    // The card number alone decides on the card block. The block's amount is the same total as the
    // two lines below it, so all three agree.
    if (!r.card_number.isEmpty())
        text += QStringLiteral("消费会员卡号:    ") + r.card_number + kBreak + QStringLiteral("本次余额消费:    ") + r.total
                + QStringLiteral("元") + kBreak + QStringLiteral("卡片余额:    ") + r.balance_after + QStringLiteral("元")
                + kBreak;
    text += QStringLiteral("本次消费:    ") + r.total + QStringLiteral("元") + kBreak;
    text += QStringLiteral("总消费:") + r.total + kBreak + QStringLiteral("时间: ") + r.time_text + kBreak
            + QStringLiteral("收银员: ") + r.operator_name + kBreak;
    return text + QStringLiteral("感谢您的光临，祝您生活愉快") + kBreak + kBreak + kStars + kBreak;
}

QString outbound_form_text(const QString& store_name, const QList<OutboundLine>& lines, const QString& time_text,
                           const QString& operator_name) {
    // An empty list still gives a complete form, with the heading followed directly by the time.
    QString text = QStringLiteral("门店名称:") + store_name + kBreak + kStars + QStringLiteral("商品出库单") + kBreak;
    for (const OutboundLine& line : lines)
        text += QStringLiteral("商品:") + line.name + QStringLiteral(" 原有:") + line.stock_before + QStringLiteral(" 出库:")
                + line.quantity + kBreak;
    return text + QStringLiteral("时间: ") + time_text + kBreak + QStringLiteral("出库员: ") + operator_name + kBreak
           + QStringLiteral("请保留出库单已备核算") + kBreak + kBreak;
}
