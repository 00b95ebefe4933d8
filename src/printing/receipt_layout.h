#pragma once
// The one print step of every receipt: the stub copy, the copy file 小票测试.txt, the print job on the
// calling window's print object and the layout at the paper width of the store's settings: the logo
// above the text, the QR picture and the caption "扫一扫加关注" below.
#include "core/result.h"
#include "platform/print_device.h"

#include <QImage>
#include <QSize>
#include <QString>

// Where the pictures and the caption go. The card receipts (issue, renewal, replacement) keep a
// reserve at the right and centre the caption on its own width; the checkout receipts centre the
// pictures on the page and start the caption in the middle of the page.
enum class ReceiptPlacement { card, checkout };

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

// The receipt window, never shown: the receipt text and its two picture holders. A picture is printed
// only when its file exists; the holders keep their size either way.
struct ReceiptWindow {
    QString text;
    bool has_logo = false;
    QImage logo;
    QSize logo_size{120, 120};
    bool has_qr = false;
    bool caption = true; // "扫一扫加关注" under the QR picture
    QImage qr;
    QSize qr_size{120, 120};
};

// An empty receipt window whose holders hold the store's logo and QR pictures (store_logo_path,
// store_qr_path) from the files that exist.
ReceiptWindow open_receipt_window(const QString& account);

// What a checkout receipt holds besides its frame.
struct CheckoutReceipt {
    QString store_name;
    QString lines;          // the feature's own lines, each ended by "\r\n"
    QString total;
    QString time_text;      // current date and time as text
    QString operator_name;  // the operator as the main window shows it
    QString payment_method; // empty: the receipt has no payment line
};

// The checkout receipt: store name, stars, the feature's lines, stars, total, time, cashier, payment
// method where there is one, the thanks line and stars; lines ended by "\r\n".
QString checkout_receipt_text(const CheckoutReceipt& receipt);

// Draws the window inside an open job of the device, at the given paper width text.
void print_receipt_layout(PrintDevice& device, const ReceiptWindow& window, const QString& paper_width,
                          ReceiptPlacement placement);
// The paper width of the store's local settings row, then the layout.
void read_receipt_settings(PrintDevice& device, const ReceiptWindow& window, const ReceiptStore& store,
                           ReceiptPlacement placement);

// With the stub setting "是" the receipt followed by the stub: the cut line and a second, stub copy.
QString with_stub_copy(const QString& receipt, const QString& stub_setting);
// The stub alone (empty without the setting "是"): printed on a page of its own after the receipt.
QString stub_copy(const QString& receipt, const QString& stub_setting);
// The data folder's 小票测试.txt: the last printed receipt, in GBK.
QString receipt_copy_path();

// Prints the window's text (stub included) in one job on the calling window's print object, after
// writing it to the copy file, so the copy holds the receipt even when printing fails. Refused, with
// the reason, when the copy file could not be written or the job could not be printed; the caller's
// closing steps follow either way.
Result<void> print_checkout_receipt(PrintDevice& device, ReceiptWindow window, const ReceiptStore& store,
                                    ReceiptPlacement placement = ReceiptPlacement::checkout);
