/*
 * Composes the text of a walk-in receipt from its arguments, without reading or storing anything.
 * The sections for items, ticket, voucher and trial card are joined in that order with star lines
 * between them, and checkout_receipt_text puts the frame with the amount due, time, operator and
 * method around them.
 */
#include "checkout/cashier_receipt.h"

#include "printing/receipt_layout.h"

namespace {
const QString kBreak = QStringLiteral("\r\n");
} // namespace

QString cashier_receipt_text(const QString& store_name, const CashierSale& sale, const QString& ticket_contents,
                             const QString& time_text, const QString& operator_name) {
    const QString stars = kReceiptStars + kBreak + kBreak;
    const QString none = QStringLiteral("无") + kBreak;
    // sale_lines_text also names a used ticket and trial card, so these appear here as well as in
    // their own sections.
    QString lines = QStringLiteral("收费项目:    ") + kBreak + cashier::sale_lines_text(sale) + kBreak + stars;
    lines += QStringLiteral("使用套票:    \r\n\r\n\r\n");
    if (sale.ticket) {
        lines += sale.ticket->name + QStringLiteral("\r\n\r\n套票金额:") + sale.ticket->amount
                 + QStringLiteral("\r\n\r\n套票包含项目:\r\n\r\n");
        // The contents are one text with "丨" between the items. Empty parts are skipped, so "A丨B丨"
        // prints two items and an empty text leaves the heading alone.
        for (const QString& item : ticket_contents.split(QStringLiteral("丨"), Qt::SkipEmptyParts))
            lines += item + QStringLiteral("\r\n\r\n");
    } else {
        lines += none;
    }
    lines += stars + QStringLiteral("使用代金券:    \r\n\r\n\r\n");
    lines += sale.voucher ? QStringLiteral("使用:") + sale.voucher->name + QStringLiteral("\r\n\r\n抵扣金额:")
                                + sale.voucher->amount + QStringLiteral("\r\n\r\n")
                          : none;
    lines += stars + QStringLiteral("使用体验卡:    \r\n\r\n\r\n");
    lines += sale.trial_card.isEmpty() ? none
                                       : QStringLiteral("使用:") + sale.trial_card + QStringLiteral("  体验卡一张\r\n\r\n");
    return checkout_receipt_text({store_name, lines, sale.due, time_text, operator_name, sale.method});
}
