/*
 * Lays out the body of a locker rental receipt and prints it through the common print step in the
 * checkout placement. The caption is switched off on the window before it is handed over, because
 * the print step works on its own copy of the window.
 */
#include "printing/locker_rental_receipt.h"

namespace {
const QString kGap = QStringLiteral("    ");
}

QString locker_rental_receipt_text(const LockerRentalReceipt& receipt) {
    // The units are added here, so term and amount must come without them: a term of 30 prints
    // "30天". 办理租赁柜 carries no value and acts as a heading.
    return receipt_line(QStringLiteral("门店名称:"), receipt.store_name) + receipt_line(kReceiptStars)
        + receipt_line(QStringLiteral("办理租赁柜:") + kGap) + receipt_line(QStringLiteral("办理的柜子编号:") + kGap, receipt.number, 2)
        + receipt_line(QStringLiteral("办理人:") + kGap, receipt.renter)
        + receipt_line(QStringLiteral("办理期限:") + kGap, receipt.term + QStringLiteral("天"))
        + receipt_line(QStringLiteral("办理金额:") + kGap, receipt.amount + QStringLiteral("元"))
        + receipt_line(QStringLiteral("时间: "), receipt.time_text)
        + receipt_line(QStringLiteral("收银员: "), receipt.operator_name)
        + receipt_line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2) + receipt_line(kReceiptStars, {}, 2);
}

Result<void> print_locker_rental_receipt(PrintDevice& device, const LockerRentalReceipt& receipt,
                                         const ReceiptStore& store) {
    ReceiptWindow window = open_receipt_window(store.account);
    window.text = locker_rental_receipt_text(receipt);
    window.caption = false;
    return print_checkout_receipt(device, window, store, ReceiptPlacement::checkout);
}
