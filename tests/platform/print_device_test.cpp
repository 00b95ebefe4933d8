/*
 * Checks PrintDevice in two ways: by the positioned items it records, and by the PDF it writes,
 * rendered back to pixels. A job runs from start_job() through text and picture calls to
 * end_job(), which either produces the output or returns false with a reason in error(). The
 * fixture directs the output to a PDF in a temporary folder through an environment variable. Item
 * positions are in the device's own units, of which 565 or 785 span the printable width of a roll.
 */
#include "platform/print_device.h"

#include "support/file_helpers.h"
#include "support/qt_app.h"

#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class PrintDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before it can measure text or use fonts.
        test_application();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        qputenv("QELMAR_PRINTING_PDF_FILE", pdf.toLocal8Bit());
    }
    // The environment belongs to the process, so the path would otherwise reach later tests after
    // its folder is gone.
    void TearDown() override { qunsetenv("QELMAR_PRINTING_PDF_FILE"); }

    // First page of the PDF as an image, at `dpi`.
    QImage render_png(int dpi) {
        // The base name has no extension: with -singlefile pdftoppm adds ".png" and no page
        // number, which gives the name loaded below.
        const QString base = dir.filePath(QStringLiteral("page"));
        QProcess process;
        process.start(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                       QStringLiteral("-singlefile"), pdf, base});
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // If no file was made, the image returned is null.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(base + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    QString pdf;
};

int dark_pixels(const QImage& image, QRect area) {
    int count = 0;
    // QRect's bottom() and right() are inclusive, so a rect at x 50 with width 480 covers columns
    // 50 to 529. The area may reach past the image's lower and right edges, but must not start at
    // negative coordinates.
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}
} // namespace

TEST_F(PrintDeviceTest, PageWidthFollowsTheRoll) {
    PrintDevice device;
    // A new device uses the narrow roll until set_roll() is called.
    EXPECT_EQ(device.page_width(), 565);
    device.set_roll(PaperRoll::mm80);
    EXPECT_EQ(device.page_width(), 785);
}

TEST_F(PrintDeviceTest, TextAtTheCurrentPositionMovesDownLineByLine) {
    PrintDevice device;
    device.start_job();
    device.set_font_size(9);
    device.write_text(QStringLiteral("门店名称:一号店\r\n"));
    device.write_text(QStringLiteral("收银员: 张三"));
    const QList<PrintItem>& items = device.items();
    ASSERT_EQ(items.size(), 2);
    const QRect first = items[0].rect;
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    // The text and the empty line behind its line break: two lines, 45 units apart.
    EXPECT_EQ(first.height(), 90);
    EXPECT_EQ(items[1].rect.topLeft(), QPoint(0, first.height()));
    EXPECT_EQ(items[1].font_size, 9);
}

TEST_F(PrintDeviceTest, TextAtAPositionWrapsAtTheRightEdge) {
    PrintDevice device;
    device.start_job();
    device.write_text(100, 200, QStringLiteral("一行"));
    const int one_line = device.items()[0].rect.height();
    // From x = 100 there are 565 - 100 = 465 units to the edge, too few for 40 characters in fewer
    // than three lines.
    device.write_text(100, 300, QString(40, QChar(u'会')));
    const QRect wrapped = device.items()[1].rect;
    EXPECT_EQ(wrapped.topLeft(), QPoint(100, 300));
    EXPECT_LE(wrapped.right(), device.page_width());
    EXPECT_EQ(one_line, 45);
    EXPECT_GE(wrapped.height(), 3 * one_line);
    // The height is a whole number of 45 unit lines.
    EXPECT_EQ(wrapped.height() % 45, 0);
}

TEST_F(PrintDeviceTest, StartingAJobForgetsTheLastOne) {
    PrintDevice device;
    device.start_job();
    device.write_text(QStringLiteral("第一张"));
    device.draw_picture(10, 20, 30, 40, solid_picture(Qt::black, {8, 8}));
    ASSERT_EQ(device.items().size(), 2);
    EXPECT_EQ(device.items()[1].kind, PrintItem::Kind::picture);
    EXPECT_EQ(device.items()[1].rect, QRect(10, 20, 30, 40));
    device.start_job();
    EXPECT_TRUE(device.items().isEmpty());
    device.write_text(QStringLiteral("第二张"));
    // The current position is reset along with the items; otherwise this text would start below
    // the first job's.
    EXPECT_EQ(device.items()[0].rect.topLeft(), QPoint(0, 0));
}

TEST_F(PrintDeviceTest, JobGoesToThePdfFileOnAPageOfTheRollWidth) {
    PrintDevice device;
    device.start_job();
    device.set_font_size(12);
    // 565 units fill the printable width, so the picture's edges show where the margins lie. Its
    // 100 units of height are about 85 pixels at the resolution used below, so row 40 runs through
    // it.
    device.draw_picture(0, 0, 565, 100, solid_picture(Qt::black, {16, 16}));
    device.write_text(0, 150, QStringLiteral("感谢您的光临，祝您生活愉快\r\n扫一扫加关注"));
    ASSERT_TRUE(device.end_job()) << device.error().toStdString();

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

    const QImage page = render_png(254);   // 10 pixels per mm
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 580, 3);       // 58 mm
    // The picture spans the 48 mm printable width, 5 mm in from each edge of the roll.
    EXPECT_GT(qGray(page.pixel(40, 40)), 200);
    // At 10 pixels per mm the picture covers columns 50 to 530. The four samples lie 10 pixels
    // outside or inside these edges.
    EXPECT_LT(qGray(page.pixel(60, 40)), 50);
    EXPECT_LT(qGray(page.pixel(520, 40)), 50);
    EXPECT_GT(qGray(page.pixel(540, 40)), 200);
    // Text ink below the picture: 150 units are about 127 pixels down.
    EXPECT_GT(dark_pixels(page, QRect(50, 130, 480, 120)), 200);
}

TEST_F(PrintDeviceTest, PageHeightIsTheHeightTheDrawingUses) {
    PrintDevice device;
    device.set_roll(PaperRoll::mm80);
    device.start_job();
    // A square as wide as the printable area: the page must come out as high as the drawing, with
    // nothing added above or below.
    device.draw_picture(0, 0, 785, 785, solid_picture(Qt::black, {16, 16}));
    ASSERT_TRUE(device.end_job()) << device.error().toStdString();
    const QImage page = render_png(254);
    EXPECT_NEAR(page.width(), 800, 3);       // 80 mm
    EXPECT_NEAR(page.height(), 720, 3);      // 785 units = the 72 mm printable width
}

TEST_F(PrintDeviceTest, UnwritablePdfFileIsAnError) {
    // Replaces the path from SetUp with one whose folders do not exist; the failure is expected
    // from end_job(), not from the calls before it.
    qputenv("QELMAR_PRINTING_PDF_FILE", dir.filePath(QStringLiteral("missing/folder/receipt.pdf")).toLocal8Bit());
    PrintDevice device;
    device.start_job();
    device.write_text(QStringLiteral("x"));
    EXPECT_FALSE(device.end_job());
    EXPECT_FALSE(device.error().isEmpty());
}

TEST_F(PrintDeviceTest, WithoutPdfFileAndWithoutPrinterTheJobFails) {
    qunsetenv("QELMAR_PRINTING_PDF_FILE");
    // Points the configuration at a file that does not exist, so this machine's own settings play
    // no part.
    qputenv("QELMAR_CONFIG", dir.filePath(QStringLiteral("none.conf")).toLocal8Bit());
    // With a default printer the job could really print, and the expected failure would not come.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    PrintDevice device;
    device.start_job();
    device.write_text(QStringLiteral("x"));
    EXPECT_FALSE(device.end_job());
    EXPECT_FALSE(device.error().isEmpty());
    qunsetenv("QELMAR_CONFIG");
}

TEST(ReceiptFont, IsTheCjkFontWhenInstalled) {
    test_application();
    EXPECT_EQ(receipt_font_family(), QStringLiteral("WenQuanYi Zen Hei Mono"));
}
