#pragma once
// The print layout of the card receipts (issue, renewal, replacement): the store's logo above the text,
// its QR picture and the caption "扫一扫加关注" below, at the paper width of the store's settings;
// plus the stub copy and the copy file every receipt print writes first.
#include "platform/print_device.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Layout values of the last print. They live for the whole program: a paper width text other than
// "", "58mm" and "80mm" leaves those of the previous print (zero before the first).
struct PaperLayout {
    PaperRoll roll = PaperRoll::mm58;
    double print_width = 0;
    double right_reserve = 0;
    double caption_width = 0;
    double line_step = 0;
    double line_correction = 0;
    int font_size = 9;   // the receipt text box's own size until a print sets it
};

PaperLayout& paper_layout();

// What the receipt print window holds: the text and its two picture holders. A picture is printed only
// when its file exists; the holders keep their size either way.
struct ReceiptPage {
    QString text;
    bool has_logo = false;
    QImage logo;
    QSize logo_size{120, 120};
    bool has_qr = false;
    QImage qr;
    QSize qr_size{120, 120};
};

// The page of a receipt text, with the store's logo and QR pictures (store_logo_path, store_qr_path)
// from the files that exist.
ReceiptPage receipt_page(const QString& text, const QString& account);

// Draws the page inside an open job of the device, at the given paper width text.
void print_receipt_layout(PrintDevice& device, const ReceiptPage& page, const QString& paper_width);

// With the stub setting "是" the receipt followed by the stub: the cut line and a second, stub copy.
QString with_stub_copy(const QString& receipt, const QString& stub_setting);
// The stub alone (empty without the setting "是"): printed on a page of its own after the receipt.
QString stub_copy(const QString& receipt, const QString& stub_setting);
// The data folder's 小票测试.txt: the last printed receipt, in GBK.
QString receipt_copy_path();
bool write_receipt_copy(const QString& text);

// The characters of a text, one element each (a Chinese character is one element).
QStringList print_receipt_helper(const QString& text);
