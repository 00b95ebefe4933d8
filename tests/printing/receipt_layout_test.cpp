// The one print step: both placements at both paper widths, the width of the store's local settings,
// the copy file and the stub, printed into a PDF file.
#include "printing/receipt_layout.h"

#include "core/gbk_text.h"
#include "data/local_files.h"
#include "platform/print_device.h"
#include "protocol/table_definitions.h"
#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/qt_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kAccount = QStringLiteral("qa001");
const QString kStore = QStringLiteral("一号店");
// The third member is the stub setting that the copy-file test varies. With 否 a print gives the
// receipt page alone, so tests that use this store can count items without a second page.
const ReceiptStore kReceiptStore{kAccount, kStore, QStringLiteral("否")};

// Ten lines and the last, empty piece behind the final line break: 11 pieces.
QString ten_lines() {
    QString text;
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral("第%1行\r\n").arg(i);
    return text;
}

// Keeps the order of device.items(), so with both pictures present index 0 is the logo or the
// receipt text and index 1 is the QR code or its caption.
QList<PrintItem> items_of(const PrintDevice& device, PrintItem::Kind kind) {
    QList<PrintItem> found;
    for (const PrintItem& item : device.items())
        if (item.kind == kind)
            found.append(item);
    return found;
}

class ReceiptLayoutTest : public ::testing::Test {
protected:
    // The two variables are set before the folders and tables are made, so everything lands in
    // this test's temporary folder. set_paper_width relies on that when it deletes the settings
    // table by its path under systemk.
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        qputenv("QELMAR_DATA_FOLDER", dir.filePath(QStringLiteral("systemk")).toLocal8Bit());
        qputenv("QELMAR_PRINTING_PDF_FILE", pdf_path().toLocal8Bit());
        ASSERT_TRUE(ensure_data_folders());
        ASSERT_TRUE(define_local_tables());
        // paper_layout() hands out state shared by the whole process, and an unknown width leaves
        // it as it is. Without this reset, an 80mm print in one test would decide the layout of
        // the next.
        paper_layout() = PaperLayout{}; // as at start-up
    }
    void TearDown() override {
        qunsetenv("QELMAR_DATA_FOLDER");
        qunsetenv("QELMAR_PRINTING_PDF_FILE");
    }

    QString pdf_path() const { return dir.filePath(QStringLiteral("receipt.pdf")); }

    // Replaces the whole settings table instead of adding to it: the file is removed, defined
    // again and filled with two rows. Repeated calls in a loop therefore leave just the latest
    // width for the current store.
    void set_paper_width(const QString& width) {
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("systemk"))).remove(QStringLiteral("系统设置表.edb")));
        ASSERT_TRUE(define_local_tables());
        // Another store's row comes first; only the current store's counts.
        for (const auto& [store, paper] : {std::pair{QStringLiteral("二号店"), QStringLiteral("80mm")},
                                          std::pair{kStore, width}})
            ASSERT_TRUE(seed_local_row(table_names::system_settings,
                                       {{"是否出存根", "否"}, {"备用3", paper}, {"授权账号", kAccount}, {"授权门店", store}}));
    }

    // The saved pictures are 64 × 64, while the tests expect rectangles of 120 × 120. The size on
    // paper thus comes from the layout and not from the file.
    void add_pictures(bool logo, bool qr) {
        if (logo) {
            ASSERT_TRUE(save_picture(store_logo_path(kAccount), Qt::black, {64, 64}));
        }
        if (qr) {
            ASSERT_TRUE(save_picture(store_qr_path(kAccount), Qt::darkGray, {64, 64}));
        }
    }

    ReceiptWindow window_with(const QString& text) {
        ReceiptWindow window = open_receipt_window(kAccount);
        window.text = text;
        return window;
    }

    // A new fixture object is built for each test, so each one gets an empty folder, which is
    // deleted along with the object after TearDown has run.
    QTemporaryDir dir;
};
} // namespace

TEST_F(ReceiptLayoutTest, BothPlacementsAtBothWidths) {
    // 11 pieces: the QR code 11 × 45 + 120 down the page, its caption 120 + 5 below that.
    const int qr_y = 11 * 45 + 120;
    // Divisions are whole-number ones. At 80mm the print width is 785, so the checkout picture
    // stands at (785 − 120) / 2 = 332 and its caption at 785 / 2 = 392, the halves dropped.
    struct Case {
        ReceiptPlacement placement;
        QString width;
        PaperRoll roll;
        int font_size;
        int picture_x;
        int caption_x;
    } cases[] = {
        // (print width − right reserve − 120) / 2 and (print width − right reserve − caption width) / 2
        {ReceiptPlacement::card, "", PaperRoll::mm58, 9, 172, 142},
        {ReceiptPlacement::card, "58mm", PaperRoll::mm58, 9, 172, 142},
        {ReceiptPlacement::card, "80mm", PaperRoll::mm80, 12, 287, 227},
        // (print width − 120) / 2 and print width / 2
        {ReceiptPlacement::checkout, "", PaperRoll::mm58, 9, 222, 282},
        {ReceiptPlacement::checkout, "58mm", PaperRoll::mm58, 9, 222, 282},
        {ReceiptPlacement::checkout, "80mm", PaperRoll::mm80, 12, 332, 392},
    };
    add_pictures(true, true);
    // The order of the cases matters: the checkout case with an empty width follows an 80mm print
    // and still expects 58mm. An empty setting therefore selects 58mm itself, unlike an unknown
    // one, which keeps the layout before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toStdString() + (c.placement == ReceiptPlacement::card ? " card" : " checkout"));
        set_paper_width(c.width);
        // Removes the file of the previous pass, so the size check below can be met only by the
        // PDF of this pass.
        QFile::remove(pdf_path());
        PrintDevice device;
        ASSERT_TRUE(print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore, c.placement));
        EXPECT_GT(QFileInfo(pdf_path()).size(), 0);
        EXPECT_EQ(device.roll(), c.roll);
        const QList<PrintItem> pictures = items_of(device, PrintItem::Kind::picture);
        const QList<PrintItem> texts = items_of(device, PrintItem::Kind::text);
        ASSERT_EQ(pictures.size(), 2);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(pictures[0].rect, QRect(c.picture_x, 0, 120, 120));
        // The logo takes 0 to 120, and the text starts 50 units below it.
        EXPECT_EQ(texts[0].rect.topLeft(), QPoint(0, 170));
        // With a logo one more line break is printed after the text. The QR position does not
        // count it: qr_y is built on the 11 pieces of the window's own text, 11 × 45 + 120 = 615.
        EXPECT_EQ(texts[0].text, ten_lines() + QStringLiteral("\r\n"));
        EXPECT_EQ(texts[0].font_size, c.font_size);
        EXPECT_EQ(pictures[1].rect, QRect(c.picture_x, qr_y, 120, 120));
        EXPECT_EQ(texts[1].rect.topLeft(), QPoint(c.caption_x, qr_y + 120 + 5));
        EXPECT_EQ(texts[1].text, QStringLiteral("扫一扫加关注\r\n"));
    }
}

TEST_F(ReceiptLayoutTest, AnUnknownWidthKeepsThePreviousLayoutAnd58mmAtFirst) {
    add_pictures(true, false);
    set_paper_width(QStringLiteral("76mm"));
    PrintDevice device;
    // The placement is left out here. The 222 expected below is the checkout position at 58mm,
    // where the card placement would give 172.
    ASSERT_TRUE(print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore));
    EXPECT_EQ(device.roll(), PaperRoll::mm58);
    EXPECT_EQ(items_of(device, PrintItem::Kind::picture)[0].rect.left(), 222);
    EXPECT_EQ(items_of(device, PrintItem::Kind::text)[0].font_size, 9);

    // Changes the shared layout to 80mm without touching the settings table, which still holds
    // 76mm. The next print reads 76mm, does not know it and so stays at 80mm.
    print_receipt_layout(device, window_with(ten_lines()), QStringLiteral("80mm"), ReceiptPlacement::checkout);
    ASSERT_TRUE(print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore));
    EXPECT_EQ(device.roll(), PaperRoll::mm80);
    EXPECT_EQ(paper_layout().print_width, 785);
    // The same device printed at size 9 before. Finding 12 at index 0 shows that the items of the
    // earlier jobs are no longer in the list.
    EXPECT_EQ(items_of(device, PrintItem::Kind::text)[0].font_size, 12);
}

// The text moves up to 0 when there is no logo, but the QR code stays at 11 × 45 + 120 = 615, as
// if the logo's 120 units were still taken.
TEST_F(ReceiptLayoutTest, QrWithoutLogoStillLeavesRoomForTheLogoHolder) {
    add_pictures(false, true);
    PrintDevice device;
    ASSERT_TRUE(print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore));
    // Text, QR code and caption, in this order; the checks below go by index.
    ASSERT_EQ(device.items().size(), 3);
    EXPECT_EQ(device.items()[0].rect.topLeft(), QPoint(0, 0));
    EXPECT_EQ(device.items()[0].text, ten_lines()); // no line break added without a logo
    EXPECT_EQ(device.items()[1].rect.topLeft(), QPoint(222, 11 * 45 + 120));
    EXPECT_EQ(device.items()[2].rect.topLeft(), QPoint(282, 11 * 45 + 120 + 120 + 5));
}

TEST_F(ReceiptLayoutTest, WithoutPicturesOnlyTheTextPrints) {
    PrintDevice device;
    ASSERT_TRUE(print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore));
    // Without a QR picture its caption is left out too, so the text is the single item.
    ASSERT_EQ(device.items().size(), 1);
    EXPECT_EQ(device.items()[0].rect.topLeft(), QPoint(0, 0));
}

TEST_F(ReceiptLayoutTest, TwentyLinesUnderA120UnitLogoPutTheQrAt1020) {
    QString text;
    // Stops at 19 because the last line is added without a break. That makes 20 pieces and 20 × 45
    // + 120 = 1020; a break at the end would add a piece and move the QR code to 1065.
    for (int i = 1; i < 20; ++i)
        text += QStringLiteral("第%1行\r\n").arg(i);
    text += QStringLiteral("第20行");
    add_pictures(true, true);
    for (const ReceiptPlacement placement : {ReceiptPlacement::card, ReceiptPlacement::checkout}) {
        PrintDevice device;
        // print_receipt_layout is called directly here, so the test starts the job itself, which
        // the tests that go through print_checkout_receipt do not do.
        device.start_job();
        print_receipt_layout(device, window_with(text), QStringLiteral("58mm"), placement);
        EXPECT_EQ(items_of(device, PrintItem::Kind::picture)[1].rect.top(), 1020);
    }
}

TEST_F(ReceiptLayoutTest, CopyFileHoldsThePrintedTextWithAndWithoutStub) {
    const QString body = QStringLiteral("门店名称:一号店\r\n");
    const QString stub_page = QStringLiteral("\r\n\r\n--------------------------裁剪线\r\n\r\n\r\n以下为复联存根\r\n")
                              + body + QStringLiteral("\r\n");
    // Six combinations: two widths by three stub settings. An empty setting counts as 否, so just 是
    // adds the stub to the copy file and a second page to the print.
    for (const QString paper : {"58mm", "80mm"})
        for (const auto& [setting, printed] : {std::pair{QStringLiteral("否"), body},
                                               std::pair{QStringLiteral("是"), body + stub_page},
                                               std::pair{QString(), body}}) {
            set_paper_width(paper);
            PrintDevice device;
            ASSERT_TRUE(print_checkout_receipt(device, window_with(body), {kAccount, kStore, setting}));
            EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(printed)) << setting.toStdString();
            EXPECT_EQ(device.pages().first()[0].text, body);
            ASSERT_EQ(device.pages().size(), printed == body ? 1 : 2);
            if (printed == body)
                continue;
            // The stub page's lines, the cut line among them, each print on one line of the roll.
            const PrintItem& stub = device.pages()[1][0];
            EXPECT_EQ(stub.text, stub_page);
            // The stub page holds 8 line breaks, so 9 pieces and a height of 9 × 45 = 405 at both
            // widths. A cut line that wrapped on the narrow roll would make it taller.
            EXPECT_EQ(stub.rect.height(), (stub_page.count(QStringLiteral("\r\n")) + 1) * 45) << paper.toStdString();
        }
}

TEST_F(ReceiptLayoutTest, FailuresNameTheirReason) {
    // A PDF file that cannot be written: the copy is there, the failure says why there is no receipt.
    qputenv("QELMAR_PRINTING_PDF_FILE", dir.filePath(QStringLiteral("no/such/folder/receipt.pdf")).toLocal8Bit());
    PrintDevice device;
    const auto unprinted = print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore);
    ASSERT_FALSE(unprinted);
    EXPECT_TRUE(unprinted.error().message.startsWith(QStringLiteral("小票未打印："))) << unprinted.error().message.toStdString();
    // The copy is complete although the PDF failed, so a failed print does not cost the shop its
    // copy file.
    EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(ten_lines()));

    // The device was made while the variable still held the bad path. That the PDF appears at the
    // new path shows the variable is read at print time.
    qputenv("QELMAR_PRINTING_PDF_FILE", pdf_path().toLocal8Bit());
    // The first print left a copy file under this name, and a folder of the same name can be made
    // only once that file is gone.
    ASSERT_TRUE(QFile::remove(receipt_copy_path()));
    ASSERT_TRUE(QDir().mkpath(receipt_copy_path())); // a folder where the file should be
    const auto uncopied = print_checkout_receipt(device, window_with(ten_lines()), kReceiptStore);
    ASSERT_FALSE(uncopied);
    EXPECT_TRUE(uncopied.error().message.contains(QStringLiteral("小票测试.txt")));
    // No earlier print in this test wrote to pdf_path(), so the file proves that the receipt was
    // printed in spite of the failed copy.
    EXPECT_TRUE(QFile::exists(pdf_path()));
}

// The expected text is cut into head and tail at the spot where the payment line belongs, between
// the cashier and the thanks. An empty payment method leaves the line out altogether, with no
// blank line in its place.
TEST(CheckoutReceiptText, FrameAroundTheFeaturesLines) {
    const QString stars = QString(32, QLatin1Char('*'));
    CheckoutReceipt receipt{QStringLiteral("丽人美发"), QStringLiteral("洗剪吹\r\n"), QStringLiteral("50"),
                            QStringLiteral("2026年1月2日3时04分05秒"), QStringLiteral("老板"), QString()};
    const QString head = QStringLiteral("门店名称:丽人美发\r\n") + stars + QStringLiteral("\r\n洗剪吹\r\n") + stars
                         + QStringLiteral("\r\n\r\n总消费:50\r\n时间: 2026年1月2日3时04分05秒\r\n收银员: 老板\r\n");
    const QString tail = QStringLiteral("感谢您的光临，祝您生活愉快\r\n\r\n") + stars + QStringLiteral("\r\n\r\n");
    EXPECT_EQ(checkout_receipt_text(receipt), head + tail);
    receipt.payment_method = QStringLiteral("微信");
    EXPECT_EQ(checkout_receipt_text(receipt), head + QStringLiteral("支付方式: 微信\r\n") + tail);
}
