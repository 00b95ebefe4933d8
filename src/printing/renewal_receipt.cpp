/*
 * Formats the receipt of a renewal or a recharge and sends it through print_card_receipt, which
 * opens the window, prints in the card placement and fills in failure. The two uses differ in the
 * action text alone.
 */
#include "printing/renewal_receipt.h"

QString renewal_receipt_text(const RenewalReceipt& r) {
    const QString gap = QStringLiteral("    ");
    // action is the front part of two labels: "充值" gives "充值会员卡号:" and "充值金额:". The balance and
    // expiry lines keep fixed labels.
    return receipt_line(QStringLiteral("门店名称:"), r.store_name)
           + receipt_line(kReceiptStars)
           + receipt_line(r.action + QStringLiteral("会员卡号:") + gap, r.card_number)
           + receipt_line(r.action + QStringLiteral("金额:") + gap, r.amount, 2)
           + receipt_line(QStringLiteral("卡片余额:") + gap, r.balance)
           + receipt_line(QStringLiteral("到期日期:") + gap, r.expiry_date)
           + receipt_line(QStringLiteral("时间: "), r.time_text)
           + receipt_line(QStringLiteral("收银员: "), r.operator_name)
           + receipt_line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2)
           + receipt_line(kReceiptStars, {}, 2);
}

bool print_renewal_receipt(PrintDevice& device, const RenewalReceipt& receipt, const ReceiptStore& store,
                           QString* failure) {
    return print_card_receipt(device, renewal_receipt_text(receipt), store, failure);
}
