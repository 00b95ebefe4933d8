/*
 * Follows a card receipt from its text to the printed page. print_issue_receipt places the text,
 * an optional stub copy and the store's logo and QR picture on a PrintDevice, ends the job, and
 * saves the text as a GBK file; problems come back through its failure argument. The fixture sets
 * up a temporary data folder with the local tables and a PDF path, so a test seeds settings and
 * pictures first and prints afterwards. The results are read from the device's items, the copy
 * file and the PDF.
 */
#include "printing/card_issue_receipt.h"

#include "core/gbk_text.h"
#include "data/local_files.h"
#include "protocol/table_definitions.h"
#include "platform/print_device.h"
#include "printing/receipt_layout.h"
#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/qt_app.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Account and store form the key under which the settings row is looked up; the pictures go by the
// account alone.
const QString kAccount = QStringLiteral("qa001");
const QString kStore = QStringLiteral("一号店");

CardIssueReceipt fixture() {
    // The values are given by position, so their order must match the members of CardIssueReceipt.
    // No two are alike, so a swapped pair shows up against kBody.
    return {QStringLiteral("丽人美发"), QStringLiteral("洗剪吹十次卡"), QStringLiteral("次卡"),
            QStringLiteral("8001"),     QStringLiteral("300"),          QStringLiteral("王小明"),
            QStringLiteral("13800138000"), QStringLiteral("2024年3月5日"), QStringLiteral("2025年3月5日"),
            QStringLiteral("2024年3月5日14时7分9秒"), QStringLiteral("李四")};
}

// The expected text for fixture(), to be changed together with it. Its number of line breaks also
// decides the picture positions checked further down.
const QString kBody = QStringLiteral(
    "门店名称:丽人美发\r\n"
    "********************************\r\n"
    "感谢您办理了:    洗剪吹十次卡\r\n"
    "卡片类型:    次卡\r\n"
    "新办会员卡号:    8001\r\n"
    "新办会员卡价格:    300\r\n"
    "客户姓名:    王小明\r\n"
    "手机号码:    13800138000\r\n"
    "办理日期:    2024年3月5日\r\n"
    "到期日期:    2025年3月5日\r\n\r\n"
    "时间: 2024年3月5日14时7分9秒\r\n"
    "收银员: 李四\r\n"
    "感谢您的光临，祝您生活愉快\r\n\r\n"
    "********************************\r\n\r\n");

// Stands between the two copies: the cut line, then the heading of the stub.
const QString kStubTail = QStringLiteral(
    "\r\n\r\n--------------------------裁剪线\r\n\r\n\r\n以下为复联存根\r\n");

class CardIssueReceiptTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        // The folder has to be set before the next calls, since the folders and then the tables
        // are created inside it.
        qputenv("QELMAR_DATA_FOLDER", dir.filePath(QStringLiteral("systemk")).toLocal8Bit());
        qputenv("QELMAR_PRINTING_PDF_FILE", dir.filePath(QStringLiteral("receipt.pdf")).toLocal8Bit());
        ASSERT_TRUE(ensure_data_folders());
        ASSERT_TRUE(define_local_tables());
    }
    void TearDown() override {
        qunsetenv("QELMAR_DATA_FOLDER");
        qunsetenv("QELMAR_PRINTING_PDF_FILE");
    }

    // The paper width is kept in the column 备用3. A failed ASSERT in this helper and the next ends
    // only the helper; the test is marked as failed but runs on.
    void add_settings_row(const QString& account, const QString& store, const QString& width) {
        ASSERT_TRUE(seed_local_row(table_names::system_settings, {{"是否出存根", "否"}, {"图标大小", "110"},
                                                                  {"备用3", width}, {"授权账号", account},
                                                                  {"授权门店", store}}));
    }

    void add_pictures(bool logo, bool qr) {
        if (logo) {
            ASSERT_TRUE(save_picture(store_logo_path(kAccount), Qt::black, {64, 64}));
        }
        if (qr) {
            ASSERT_TRUE(save_picture(store_qr_path(kAccount), Qt::darkGray, {64, 64}));
        }
    }

    QTemporaryDir dir;
};

// Keeps the order of drawing, so index 0 is the first item of that kind on the page.
QList<PrintItem> items_of(const PrintDevice& device, PrintItem::Kind kind) {
    QList<PrintItem> found;
    for (const PrintItem& item : device.items())
        if (item.kind == kind)
            found.append(item);
    return found;
}
} // namespace

TEST(CardIssueReceiptText, HasTheLinesInOrder) {
    EXPECT_EQ(card_issue_receipt_text(fixture()), kBody);
}

TEST(ReceiptStub, IsAddedOnlyForTheSettingYes) {
    EXPECT_EQ(with_stub_copy(kBody, QStringLiteral("否")), kBody);
    // An empty setting, as from a missing value, counts as no.
    EXPECT_EQ(with_stub_copy(kBody, QString()), kBody);
    // The doubled text ends in one line break more than the body alone.
    EXPECT_EQ(with_stub_copy(kBody, QStringLiteral("是")), kBody + kStubTail + kBody + QStringLiteral("\r\n"));
}

TEST_F(CardIssueReceiptTest, CopyFileHoldsTheGbkBytesOfThePrintedText) {
    struct Case {
        QString stub;
        QString text;
    } cases[] = {{QStringLiteral("否"), kBody},
                 {QStringLiteral("是"), kBody + kStubTail + kBody + QStringLiteral("\r\n")}};
    for (const Case& c : cases) {
        PrintDevice device;
        QString failure;
        EXPECT_TRUE(print_issue_receipt(device, fixture(), {kAccount, kStore, c.stub}, &failure))
            << failure.toStdString();
        EXPECT_TRUE(QFile::exists(receipt_copy_path()));
        const QByteArray bytes = file_bytes(receipt_copy_path());
        // The file holds both copies in one run of text, although the device puts them on separate
        // pages.
        EXPECT_EQ(bytes, to_gbk(c.text));
        // GBK, not UTF-8: "门店" is C3C5 B5EA.
        EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("c3c5b5ea")));
        // The length is in bytes: a Chinese character counts 2 and an ASCII character 1, so "门店"
        // gives 4.
        EXPECT_EQ(bytes.size(), gbk_length(c.text));
        // The first page is the same with and without a stub; the cut line belongs to the second
        // page.
        EXPECT_EQ(device.pages().first().first().text, kBody);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("receipt.pdf"))));
}

TEST_F(CardIssueReceiptTest, TheStubIsASecondPageOfThePdf) {
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    for (const auto& [stub, pages] : {std::pair{QStringLiteral("是"), 2}, std::pair{QStringLiteral("否"), 1}}) {
        PrintDevice device;
        ASSERT_TRUE(print_issue_receipt(device, fixture(), {kAccount, kStore, stub}));
        ASSERT_EQ(device.pages().size(), pages);
        if (pages == 2) {
            ASSERT_EQ(device.pages()[1].size(), 1);
            EXPECT_EQ(device.pages()[1][0].text, kStubTail + kBody + QStringLiteral("\r\n"));
            // The second page starts at its own top and does not continue from the end of the
            // first.
            EXPECT_EQ(device.pages()[1][0].rect.topLeft(), QPoint(0, 0));
        }
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(20000));
        // The line break behind the number makes the match exact, so 1 does not match the start of
        // 10.
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))))
            << stub.toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(20000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // This label occurs once in each copy, so its count equals the number of pages.
        EXPECT_EQ(printed.count(QStringLiteral("新办会员卡号")), pages) << stub.toStdString();
        EXPECT_EQ(printed.contains(QStringLiteral("以下为复联存根")), pages == 2);
    }
}

TEST_F(CardIssueReceiptTest, WithoutPrinterAndPdfSettingTheOperatorIsToldAndTheCopyIsWritten) {
    qunsetenv("QELMAR_PRINTING_PDF_FILE");
    // A configuration file that does not exist keeps a PDF path from this machine's settings out
    // of the test.
    qputenv("QELMAR_CONFIG", dir.filePath(QStringLiteral("none.conf")).toLocal8Bit());
    // A default printer would take the job, and the failure checked below would not occur.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    PrintDevice device;
    QString failure;
    EXPECT_FALSE(print_issue_receipt(device, fixture(), {kAccount, kStore, QStringLiteral("是")}, &failure));
    // The message gives the reason first and then where the text was saved, so the operator can
    // still get at the receipt.
    EXPECT_EQ(failure, QStringLiteral("小票未打印：没有默认打印机（可在设置 printing/pdf_file 中指定打印到 PDF 文件）\n"
                                      "小票内容已保存到 ") + receipt_copy_path());
    // The copy is complete, stub included, even though nothing was printed.
    EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(kBody + kStubTail + kBody + QStringLiteral("\r\n")));
    qunsetenv("QELMAR_CONFIG");
}

TEST_F(CardIssueReceiptTest, LogoTextQrAndCaptionSitWhereTheLayoutPutsThem) {
    // The body has 17 line breaks: 18 pieces, 45 units each below the logo holder.
    struct Case {
        QString width;
        PaperRoll roll;
        int font_size;
        // For 172 on the 565 wide roll: with a right reserve of 100, (565 - 100 - 120) / 2 is
        // 172.5, cut to 172.
        int picture_x;   // (print width - right reserve - 120) / 2, cut
        int caption_x;   // (print width - right reserve - caption width) / 2, cut
    } cases[] = {{QStringLiteral(""), PaperRoll::mm58, 9, 172, 142},
                 {QStringLiteral("58mm"), PaperRoll::mm58, 9, 172, 142},
                 {QStringLiteral("80mm"), PaperRoll::mm80, 12, 287, 227}};
    add_pictures(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toStdString());
        // The table is removed and defined again for each case; rows left from the case before
        // would match the same account and store with another width.
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("systemk"))).remove(QStringLiteral("系统设置表.edb")));
        ASSERT_TRUE(define_local_tables());
        // A row of the same account but another store comes first. A lookup by account alone would
        // take its 80mm and fail the first two cases.
        add_settings_row(kAccount, QStringLiteral("二号店"), QStringLiteral("80mm"));
        add_settings_row(kAccount, kStore, c.width);
        PrintDevice device;
        ASSERT_TRUE(print_issue_receipt(device, fixture(), {kAccount, kStore, QStringLiteral("否")}));
        EXPECT_EQ(device.roll(), c.roll);

        const QList<PrintItem> pictures = items_of(device, PrintItem::Kind::picture);
        const QList<PrintItem> texts = items_of(device, PrintItem::Kind::text);
        ASSERT_EQ(pictures.size(), 2);
        ASSERT_EQ(texts.size(), 2);
        // The logo is drawn first and centred in a 120 unit square at the top of the page.
        EXPECT_EQ(pictures[0].rect, QRect(c.picture_x, 0, 120, 120));
        EXPECT_FALSE(pictures[0].picture.isNull());
        // The text starts 50 units below the logo's 120.
        EXPECT_EQ(texts[0].rect.topLeft(), QPoint(0, 170));
        // With the pictures present the text has one line break more than in the test without
        // pictures below.
        EXPECT_EQ(texts[0].text, kBody + QStringLiteral("\r\n"));
        EXPECT_EQ(texts[0].font_size, c.font_size);
        // The QR's top is 18 * 45 + 120 = 930: it comes from the count of lines and the holder's
        // height, not from the text's start at 170.
        EXPECT_EQ(pictures[1].rect, QRect(c.picture_x, 18 * 45 + 120, 120, 120));
        // The caption follows 5 units below the QR: 930 + 120 + 5 = 1055.
        EXPECT_EQ(texts[1].rect.topLeft(), QPoint(c.caption_x, 18 * 45 + 120 + 120 + 5));
        EXPECT_EQ(texts[1].text, QStringLiteral("扫一扫加关注\r\n"));
    }
}

TEST_F(CardIssueReceiptTest, WithoutPicturesTheTextStartsAtTheTopAndNothingFollows) {
    PrintDevice device;
    ASSERT_TRUE(print_issue_receipt(device, fixture(), {kAccount, kStore, QStringLiteral("否")}));
    // Missing pictures are no error: they are left out, the caption with them, and the call still
    // succeeds.
    ASSERT_EQ(device.items().size(), 1);
    EXPECT_EQ(device.items()[0].kind, PrintItem::Kind::text);
    EXPECT_EQ(device.items()[0].rect.topLeft(), QPoint(0, 0));
    EXPECT_EQ(device.items()[0].text, kBody);
    EXPECT_EQ(device.roll(), PaperRoll::mm58);   // no settings row
}

TEST_F(CardIssueReceiptTest, QrWithoutLogoStillLeavesRoomForTheLogoHolder) {
    add_pictures(false, true);
    PrintDevice device;
    ASSERT_TRUE(print_issue_receipt(device, fixture(), {kAccount, kStore, QStringLiteral("否")}));
    const QList<PrintItem> pictures = items_of(device, PrintItem::Kind::picture);
    ASSERT_EQ(pictures.size(), 1);
    // The same 930 as with a logo, since the holder's 120 units are counted either way.
    EXPECT_EQ(pictures[0].rect.topLeft(), QPoint(172, 18 * 45 + 120));
    // With no logo drawn the text is the first item and starts at the top; only the QR's position
    // reserves the room.
    EXPECT_EQ(device.items()[0].rect.topLeft(), QPoint(0, 0));
}

TEST_F(CardIssueReceiptTest, UnwritableCopyFileIsReportedButTheReceiptStillPrints) {
    // A folder under that name cannot be opened as a file for writing, which makes the copy fail
    // while the rest of the data folder still works.
    ASSERT_TRUE(QDir().mkpath(receipt_copy_path()));   // a folder where the file should be
    PrintDevice device;
    QString failure;
    // The result covers the copy as well as the printing, so false does not mean that no receipt
    // came out.
    EXPECT_FALSE(print_issue_receipt(device, fixture(), {kAccount, kStore, QStringLiteral("否")}, &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("小票测试.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("receipt.pdf"))));
}
