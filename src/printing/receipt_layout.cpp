/*
 * Holds the print step that the receipts share. A caller opens a window for the account, sets its
 * text and passes it to print_checkout_receipt, which writes the copy file, opens the job, draws
 * the layout, adds the stub page and closes the job. The paper width picks the values in one
 * program-wide PaperLayout, from which print_receipt_layout takes the roll, font and positions. A
 * failed copy and a failed job are reported together in one message.
 */
#include "printing/receipt_layout.h"

#include "core/atomic_file.h"
#include "core/gbk_text.h"
#include "data/local_files.h"
#include "settings/receipt_settings_store.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QString kCaption = QStringLiteral("扫一扫加关注");
const QString kLineBreak = QStringLiteral("\r\n");
// 32 single-width characters. The cut line below fills the same width with 26 dashes and three
// characters that are two columns wide each: 26 + 6 = 32.
const QString kStars = QString(32, QLatin1Char('*'));
// As wide as the stars, a whole line of a 58 mm roll, so that it never wraps.
const QString kCutLine = QString(26, QLatin1Char('-')) + QStringLiteral("裁剪线");
} // namespace

// Returns a reference to the one shared object: set_paper_layout assigns through it and the next
// print starts from what was left there.
PaperLayout& paper_layout() {
    static PaperLayout layout;
    return layout;
}

namespace {
void set_paper_layout(const QString& paper_width) {
    if (paper_width.isEmpty() || paper_width == QStringLiteral("58mm"))
        paper_layout() = PaperLayout{};
    else if (paper_width == QStringLiteral("80mm"))
        paper_layout() = {PaperRoll::mm80, 785, 90.0, 240.0, 50.0, 5.0, 12};
}

// The left edges of the pictures (both at the logo holder's) and of the caption.
struct PictureColumns {
    double picture_x;
    double caption_x;
};

// On 58 mm paper with a 120 wide logo holder, card gives a picture edge of (565 - 100 - 120) / 2 =
// 172.5 and a caption edge of (565 - 100 - 180) / 2 = 142.5; checkout gives 222.5 and 282.5. The
// drawing calls cut the fractions off. The QR picture uses the logo holder's edge, which centres
// it as long as both holders are equally wide.
PictureColumns picture_columns(const PaperLayout& layout, const ReceiptWindow& window, ReceiptPlacement placement) {
    if (placement == ReceiptPlacement::card)
        return {(layout.print_width - layout.right_reserve - window.logo_size.width()) / 2,
                (layout.print_width - layout.right_reserve - layout.caption_width) / 2};
    return {(layout.print_width - window.logo_size.width()) / 2, layout.print_width / 2};
}

bool write_receipt_copy(const QString& text) { return write_file_atomically(receipt_copy_path(), to_gbk(text)); }
} // namespace

ReceiptWindow open_receipt_window(const QString& account) {
    ReceiptWindow window;
    const QString logo = store_logo_path(account);
    window.has_logo = !logo.isEmpty() && QFileInfo::exists(logo);
    if (window.has_logo)
        window.logo.load(logo);
    const QString qr = store_qr_path(account);
    window.has_qr = !qr.isEmpty() && QFileInfo::exists(qr);
    if (window.has_qr)
        window.qr.load(qr);
    return window;
}

QString checkout_receipt_text(const CheckoutReceipt& r) {
    // r.lines goes in without a break behind it, so a last line lacking its own "\r\n" would share
    // a row with the stars.
    QString text = QStringLiteral("门店名称:") + r.store_name + kLineBreak + kStars + kLineBreak + r.lines + kStars
                   + kLineBreak + kLineBreak + QStringLiteral("总消费:") + r.total + kLineBreak
                   + QStringLiteral("时间: ") + r.time_text + kLineBreak + QStringLiteral("收银员: ") + r.operator_name
                   + kLineBreak;
    if (!r.payment_method.isEmpty())
        text += QStringLiteral("支付方式: ") + r.payment_method + kLineBreak;
    return text + QStringLiteral("感谢您的光临，祝您生活愉快") + kLineBreak + kLineBreak + kStars + kLineBreak + kLineBreak;
}

void print_receipt_layout(PrintDevice& device, const ReceiptWindow& window, const QString& paper_width,
                          ReceiptPlacement placement) {
    // Must come first: the roll, the font size and the columns below are all read from the layout
    // it sets.
    set_paper_layout(paper_width);
    const PaperLayout& layout = paper_layout();
    device.set_roll(layout.roll);
    device.set_font_size(layout.font_size);
    const PictureColumns columns = picture_columns(layout, window, placement);
    if (window.has_logo) {
        device.draw_picture(int(columns.picture_x), 0, window.logo_size.width(), window.logo_size.height(),
                            window.logo);
        device.write_text(0, window.logo_size.height() + 50, window.text + kLineBreak);
    } else {
        device.write_text(window.text);
    }
    if (!window.has_qr)
        return;
    // The split yields one part more than there are breaks, so 20 breaks count as 21 lines. On
    // either roll that puts the QR picture at 21 * 50 + 120 - 21 * 5 = 1065 and its caption at
    // 1065 + 120 + 5 = 1190. The logo holder's height is part of the sum even when no logo is
    // drawn.
    const int lines = int(window.text.split(kLineBreak).size());
    const double qr_y = lines * layout.line_step + window.logo_size.height() - lines * layout.line_correction;
    device.draw_picture(int(columns.picture_x), int(qr_y), window.qr_size.width(), window.qr_size.height(),
                        window.qr);
    if (window.caption)
        device.write_text(int(columns.caption_x), int(qr_y + window.qr_size.height() + 5), kCaption + kLineBreak);
}

void read_receipt_settings(PrintDevice& device, const ReceiptWindow& window, const ReceiptStore& store,
                           ReceiptPlacement placement) {
    print_receipt_layout(device, window, receipt_settings::paper_width(store.account, store.store), placement);
}

QString with_stub_copy(const QString& receipt, const QString& stub_setting) {
    return receipt + stub_copy(receipt, stub_setting);
}

QString stub_copy(const QString& receipt, const QString& stub_setting) {
    // Only the exact text "是" turns the stub on; an empty or any other setting gives an empty
    // text, which print_checkout_receipt takes as "no second page".
    if (stub_setting != QStringLiteral("是"))
        return {};
    return kLineBreak + kLineBreak + kCutLine + kLineBreak
           + kLineBreak + kLineBreak + QStringLiteral("以下为复联存根") + kLineBreak + receipt + kLineBreak;
}

QString receipt_line(const QString& literal, const QString& value, int breaks) {
    return literal + value + kLineBreak.repeated(breaks);
}

namespace {
// What the operator is told when the receipt did not come out, or its copy was not written.
QString print_failure(bool copied, const QString& print_error) {
    QStringList told;
    if (!print_error.isEmpty())
        told << QStringLiteral("小票未打印：") + print_error
                    + QStringLiteral("（可在设置 printing/pdf_file 中指定打印到 PDF 文件）");
    // The saved copy is mentioned only beside a print error. When both steps fail, the message has
    // two lines, the print error and the file that could not be written.
    if (copied && !print_error.isEmpty())
        told << QStringLiteral("小票内容已保存到 ") + receipt_copy_path();
    if (!copied)
        told << QStringLiteral("无法写入小票文件：") + receipt_copy_path();
    return told.join(u'\n');
}
} // namespace

bool print_card_receipt(PrintDevice& device, const QString& body, const ReceiptStore& store, QString* failure) {
    ReceiptWindow window = open_receipt_window(store.account);
    window.text = body;
    const auto printed = print_checkout_receipt(device, window, store, ReceiptPlacement::card);
    if (failure)
        *failure = printed ? QString() : printed.error().message;
    return printed.has_value();
}

QString receipt_copy_path() { return data_folder() + QStringLiteral("/小票测试.txt"); }

Result<void> print_checkout_receipt(PrintDevice& device, ReceiptWindow window, const ReceiptStore& store,
                                    ReceiptPlacement placement) {
    // Made once and used twice, so the copy file and the second page hold the same stub.
    const QString stub = stub_copy(window.text, store.stub_setting);
    // The copy is written before the job, so it holds the receipt even when printing fails.
    const bool copied = write_receipt_copy(window.text + stub);
    device.start_job();
    read_receipt_settings(device, window, store, placement);
    // The stub is a page of its own in the same job, so a PDF holds both.
    if (!stub.isEmpty()) {
        device.new_page();
        device.write_text(stub);
    }
    const bool printed = device.end_job();
    // A failed copy does not stop the job. A refusal can therefore come back although the receipt
    // was printed, and a caller must not read it as "nothing came out".
    if (copied && printed)
        return {};
    // The device's error is asked for only after a failed job, so a copy failure is not mixed with
    // a print error.
    return failure(print_failure(copied, printed ? QString() : device.error()));
}
