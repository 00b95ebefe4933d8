#pragma once
// The print layout of the card receipts (issue, renewal, replacement): the store's logo above the text,
// its QR picture and the caption "扫一扫加关注" below, at the paper width of the store's settings;
// plus the stub copy and the copy file every receipt print writes first.
#include "platform/print_device.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The signed-in store a receipt is printed for.
struct ReceiptStore {
    QString account;
    QString store;
    QString stub_setting;    // "是" prints the stub copy
};

// A receipt line: the literal, the value behind it and the line breaks ("\r\n") that end it.
QString receipt_line(const QString& literal, const QString& value = {}, int breaks = 1);
// The line of 32 asterisks that frames the card receipts.
inline const QString kReceiptStars = QString(32, QLatin1Char('*'));

// The print step of the card receipts: the body with its stub copy (stub setting "是") written to the
// copy file, then printed in one job on the device at the store's paper width. False, with a reason,
// when the copy file could not be written or the job could not be printed.
bool print_card_receipt(PrintDevice& device, const QString& body, const ReceiptStore& store, QString* failure = nullptr);

// Layout values of the last print. They live for the whole program: a paper width text other than
// "", "58mm" and "80mm" leaves those of the previous print (58 mm before the first, so that an unknown
// width never prints a receipt at width 0).
struct PaperLayout {
    PaperRoll roll = PaperRoll::mm58;
    double print_width = 565;
    double right_reserve = 100.0;
    double caption_width = 180.0;
    double line_step = 50.0;
    double line_correction = 5.0;
    int font_size = 9;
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
