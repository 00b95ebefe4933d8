#include "printing/card_issue_receipt.h"

#include "platform/print_device.h"
#include "printing/receipt_layout.h"
#include "settings/receipt_settings_store.h"

#include <QStringList>

namespace {
QString line(const QString& literal, const QString& value = {}, int breaks = 1) {
    return literal + value + QStringLiteral("\r\n").repeated(breaks);
}

const QString kStars = QString(32, QLatin1Char('*'));

// What the operator is told when the receipt did not come out, or its copy was not written.
QString print_failure(bool copied, const QString& print_error) {
    QStringList told;
    if (!print_error.isEmpty())
        told << QStringLiteral("小票未打印：") + print_error
                    + QStringLiteral("（可在设置 printing/pdf_file 中指定打印到 PDF 文件）");
    if (copied && !print_error.isEmpty())
        told << QStringLiteral("小票内容已保存到 ") + receipt_copy_path();
    if (!copied)
        told << QStringLiteral("无法写入小票文件：") + receipt_copy_path();
    return told.join(u'\n');
}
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
    const QString body = card_issue_receipt_text(receipt);
    const QString stub = stub_copy(body, store.stub_setting);
    // The copy is written before the job, so it holds the receipt even when printing fails.
    const bool copied = write_receipt_copy(body + stub);
    device.start_job();
    print_receipt_layout(device, receipt_page(body, store.account), receipt_paper_width(store.account, store.store));
    if (!stub.isEmpty()) {
        device.new_page();
        device.write_text(stub);
    }
    const bool printed = device.end_job();
    if (failure)
        *failure = print_failure(copied, printed ? QString() : device.error());
    return copied && printed;
}
