#include "printing/card_issue_receipt.h"

QString card_issue_receipt_text(const CardIssueReceipt& r) {
    const QString gap = QStringLiteral("    ");
    return receipt_line(QStringLiteral("门店名称:"), r.store_name)
           + receipt_line(kReceiptStars)
           + receipt_line(QStringLiteral("感谢您办理了:") + gap, r.card_name)
           + receipt_line(QStringLiteral("卡片类型:") + gap, r.card_kind)
           + receipt_line(QStringLiteral("新办会员卡号:") + gap, r.card_number)
           + receipt_line(QStringLiteral("新办会员卡价格:") + gap, r.card_price)
           + receipt_line(QStringLiteral("客户姓名:") + gap, r.customer_name)
           + receipt_line(QStringLiteral("手机号码:") + gap, r.mobile)
           + receipt_line(QStringLiteral("办理日期:") + gap, r.issue_date)
           + receipt_line(QStringLiteral("到期日期:") + gap, r.expiry_date, 2)
           + receipt_line(QStringLiteral("时间: "), r.time_text)
           + receipt_line(QStringLiteral("收银员: "), r.operator_name)
           + receipt_line(QStringLiteral("感谢您的光临，祝您生活愉快"), {}, 2)
           + receipt_line(kReceiptStars, {}, 2);
}

bool print_issue_receipt(PrintDevice& device, const CardIssueReceipt& receipt, const ReceiptStore& store,
                         QString* failure) {
    return print_card_receipt(device, card_issue_receipt_text(receipt), store, failure);
}
