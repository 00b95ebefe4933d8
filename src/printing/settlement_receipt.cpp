/*
 * Lays out the body of a merchant settlement receipt and prints it through the common print step,
 * centred as a checkout receipt and without the caption.
 */
#include "printing/settlement_receipt.h"

namespace {
const QString kGap = QStringLiteral("    ");
}

QString settlement_receipt_text(const SettlementReceipt& receipt) {
    // Ticket and amount are each followed by a blank line. No unit is added to the amount, so it
    // prints just as it was passed in.
    return receipt_line(QStringLiteral("门店名称:"), receipt.store_name) + receipt_line(kReceiptStars)
        + receipt_line(QStringLiteral("商家结算:") + kGap, receipt.merchant)
        + receipt_line(QStringLiteral("结算票据号:") + kGap, receipt.ticket, 2)
        + receipt_line(QStringLiteral("结算金额:") + kGap, receipt.amount, 2)
        + receipt_line(QStringLiteral("时间: "), receipt.time_text)
        + receipt_line(QStringLiteral("收银员: "), receipt.operator_name)
        + receipt_line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2) + receipt_line(kReceiptStars, {}, 2);
}

Result<void> print_settlement_receipt(PrintDevice& device, const SettlementReceipt& receipt, const ReceiptStore& store) {
    ReceiptWindow window = open_receipt_window(store.account);
    window.text = settlement_receipt_text(receipt);
    // The caption is on by default in a new window and has to be cleared before the window is
    // copied into the print step.
    window.caption = false;
    return print_checkout_receipt(device, window, store, ReceiptPlacement::checkout);
}
