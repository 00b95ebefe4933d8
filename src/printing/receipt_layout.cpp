#include "printing/receipt_layout.h"

#include "app/store_pictures.h"
#include "core/atomic_file.h"
#include "core/gbk_text.h"
#include "data/local_files.h"
#include "settings/receipt_settings_store.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QString kCaption = QStringLiteral("扫一扫加关注");
const QString kLineBreak = QStringLiteral("\r\n");
} // namespace

PaperLayout& paper_layout() {
    static PaperLayout layout;
    return layout;
}

namespace {
void set_paper_layout(const QString& paper_width) {
    if (paper_width.isEmpty() || paper_width == QStringLiteral("58mm"))
        paper_layout() = {PaperRoll::mm58, 565, 100.0, 180.0, 50.0, 5.0, 9};
    else if (paper_width == QStringLiteral("80mm"))
        paper_layout() = {PaperRoll::mm80, 785, 90.0, 240.0, 50.0, 5.0, 12};
}
} // namespace

ReceiptPage receipt_page(const QString& text, const QString& account) {
    ReceiptPage page;
    page.text = text;
    const QString logo = store_logo_path(account);
    page.has_logo = !logo.isEmpty() && QFileInfo::exists(logo);
    if (page.has_logo)
        page.logo.load(logo);
    const QString qr = store_qr_path(account);
    page.has_qr = !qr.isEmpty() && QFileInfo::exists(qr);
    if (page.has_qr)
        page.qr.load(qr);
    return page;
}

void print_receipt_layout(PrintDevice& device, const ReceiptPage& page, const QString& paper_width) {
    set_paper_layout(paper_width);
    const PaperLayout& layout = paper_layout();
    device.set_roll(layout.roll);
    device.set_font_size(layout.font_size);
    const double picture_x = (layout.print_width - layout.right_reserve - page.logo_size.width()) / 2;
    if (page.has_logo) {
        device.draw_picture(int(picture_x), 0, page.logo_size.width(), page.logo_size.height(), page.logo);
        device.write_text(0, page.logo_size.height() + 50, page.text + kLineBreak);
    } else {
        device.write_text(page.text);
    }
    if (!page.has_qr)
        return;
    const int lines = int(page.text.split(kLineBreak).size());
    const double qr_y = lines * layout.line_step + page.logo_size.height() - lines * layout.line_correction;
    device.draw_picture(int(picture_x), int(qr_y), page.qr_size.width(), page.qr_size.height(), page.qr);
    device.write_text(int((layout.print_width - layout.right_reserve - layout.caption_width) / 2),
                      int(qr_y + page.qr_size.height() + 5), kCaption + kLineBreak);
}

QString with_stub_copy(const QString& receipt, const QString& stub_setting) {
    return receipt + stub_copy(receipt, stub_setting);
}

QString stub_copy(const QString& receipt, const QString& stub_setting) {
    if (stub_setting != QStringLiteral("是"))
        return {};
    return kLineBreak + kLineBreak + QString(28, QLatin1Char('-')) + QStringLiteral("裁剪线") + kLineBreak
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
    if (copied && !print_error.isEmpty())
        told << QStringLiteral("小票内容已保存到 ") + receipt_copy_path();
    if (!copied)
        told << QStringLiteral("无法写入小票文件：") + receipt_copy_path();
    return told.join(u'\n');
}
} // namespace

bool print_card_receipt(PrintDevice& device, const QString& body, const ReceiptStore& store, QString* failure) {
    const QString stub = stub_copy(body, store.stub_setting);
    // The copy is written before the job, so it holds the receipt even when printing fails.
    const bool copied = write_receipt_copy(body + stub);
    device.start_job();
    print_receipt_layout(device, receipt_page(body, store.account), receipt_paper_width(store.account, store.store));
    // The stub is a page of its own in the same job, so a PDF holds both.
    if (!stub.isEmpty()) {
        device.new_page();
        device.write_text(stub);
    }
    const bool printed = device.end_job();
    if (failure)
        *failure = print_failure(copied, printed ? QString() : device.error());
    return copied && printed;
}

QString receipt_copy_path() { return data_folder() + QStringLiteral("/小票测试.txt"); }

bool write_receipt_copy(const QString& text) { return write_file_atomically(receipt_copy_path(), to_gbk(text)); }

QStringList print_receipt_helper(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        characters.append(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return characters;
}
