/*
 * Builds the ticket text for an online purchase, prints it, and decides whether a listed ticket
 * may be refunded.
 */
#include "groupbuy/online_ticket.h"

#include "app/messages.h"
#include "core/date_text.h"
#include "core/online_purchase_rules.h"
#include "printing/receipt_layout.h"

// Here time_text is the parameter and hides the function of that name, so the issue time comes
// from the caller; purchase.date is printed separately as the time of purchase.
QString online_ticket_text(const QString& store_name, const OnlinePurchase& purchase, const QString& time_text,
                           const QString& operator_name) {
    const QString stars = kReceiptStars + QStringLiteral("\r\n");
    return receipt_line(QStringLiteral("门店名称:"), store_name) + stars
           + receipt_line(QStringLiteral("网络购票项目:    ")) + receipt_line(purchase.item)
           + receipt_line(QStringLiteral("金额:    "), purchase.price)
           + receipt_line(QStringLiteral("购票时间:    "), purchase.date)
           + receipt_line(QStringLiteral("预留信息:    "), purchase.info) + receipt_line(kReceiptStars, {}, 2)
           + receipt_line(QStringLiteral("出票时间: "), time_text) + receipt_line(QStringLiteral("收银员: "), operator_name)
           + receipt_line(QStringLiteral("支付方式: 网络支付"))
           + receipt_line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2) + receipt_line(kReceiptStars, {}, 2);
}

Result<void> print_online_ticket(PrintDevice& device, const StoreSession& session, const OnlinePurchase& purchase) {
    ReceiptWindow window = open_receipt_window(session.account);
    window.text = online_ticket_text(session.store, purchase, time_text(), session.operator_name);
    return print_checkout_receipt(device, window, {session.account, session.store, session.stub_flag});
}

// Compares the text shown in the verification column, not the stored state, so a change of wording
// there has to be made here too. Any other text allows the refund.
bool ticket_refund_allowed(const QString& verification_text) {
    if (verification_text != QStringLiteral("已验证"))
        return true;
    show_message(kTicketRefundRefusedMessage);
    return false;
}
