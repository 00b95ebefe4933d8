/*
 * Builds the text of a card issue receipt and passes it to the common print step in the card
 * placement. The body uses the line helper and stars defined here, while the window opened for the
 * store's account adds the logo and QR pictures around it.
 */
#include "printing/card_issue_receipt.h"

namespace {
// breaks is the number of line ends: 2 leaves one blank line below the text, 0 would run it into
// the next one.
QString line(const QString& literal, const QString& value = {}, int breaks = 1) {
    return literal + value + QStringLiteral("\r\n").repeated(breaks);
}

const QString kStars = QString(32, QLatin1Char('*'));
} // namespace

QString card_issue_receipt_text(const CardIssueReceipt& r) {
    const QString gap = QStringLiteral("    ");
    return line(QStringLiteral("门店名称:"), r.store_name)
           + line(kStars)
           + line(QStringLiteral("感谢您办理了:") + gap, r.card_name)
           + line(QStringLiteral("卡片类型:") + gap, r.card_kind)
           + line(QStringLiteral("新办会员卡号:") + gap, r.card_number)
           + line(QStringLiteral("新办会员卡价格:") + gap, r.card_price)
           + line(QStringLiteral("客户姓名:") + gap, r.customer_name)
           + line(QStringLiteral("手机号码:") + gap, r.mobile)
           + line(QStringLiteral("办理日期:") + gap, r.issue_date)
           + line(QStringLiteral("到期日期:") + gap, r.expiry_date, 2)
           + line(QStringLiteral("时间: "), r.time_text)
           + line(QStringLiteral("收银员: "), r.operator_name)
           + line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2)
           + line(kStars, {}, 2);
}

bool print_issue_receipt(PrintDevice& device, const CardIssueReceipt& receipt, const ReceiptStore& store,
                         QString* failure) {
    ReceiptWindow window = open_receipt_window(store.account);
    window.text = card_issue_receipt_text(receipt);
    const auto printed = print_checkout_receipt(device, window, store, ReceiptPlacement::card);
    // A success empties failure, so a caller that reuses the string does not show the reason of an
    // earlier print.
    if (failure)
        *failure = printed ? QString() : printed.error().message;
    return printed.has_value();
}
