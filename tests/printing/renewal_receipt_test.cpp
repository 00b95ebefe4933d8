// The renewal receipt: its lines, the copy file with and without the stub, and the PDF at both widths.
#include "printing/renewal_receipt.h"

#include "core/gbk_text.h"
#include "data/local_files.h"
#include "platform/print_device.h"
#include "protocol/table_definitions.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/qt_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kAccount = QStringLiteral("qa001");
const QString kStore = QStringLiteral("一号店");

// Card number, amount, balance and the two dates all differ, so two fields swapped in the receipt
// text would show against kBody.
const RenewalReceipt kReceipt{QStringLiteral("丽人美发"), QStringLiteral("8001"),  QStringLiteral("450"),
                              QStringLiteral("570"),       QStringLiteral("2025年3月5日"),
                              QStringLiteral("2024年3月5日14时07分09秒"), QStringLiteral("李四")};

// The breaks are part of the expected text: one blank line follows the amount, another the thanks,
// and the text ends with a blank line after the stars.
const QString kBody = QStringLiteral(
    "门店名称:丽人美发\r\n"
    "********************************\r\n"
    "续费会员卡号:    8001\r\n"
    "续费金额:    450\r\n\r\n"
    "卡片余额:    570\r\n"
    "到期日期:    2025年3月5日\r\n"
    "时间: 2024年3月5日14时07分09秒\r\n"
    "收银员: 李四\r\n"
    "感谢您的光临，祝您生活愉快\r\n\r\n"
    "********************************\r\n\r\n");

class RenewalReceiptTest : public ::testing::Test {
protected:
    // As in the layout tests, the variables come before the folders and tables, so that these are
    // made inside the temporary folder.
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        qputenv("QELMAR_DATA_FOLDER", dir.filePath(QStringLiteral("systemk")).toLocal8Bit());
        qputenv("QELMAR_PRINTING_PDF_FILE", pdf().toLocal8Bit());
        ASSERT_TRUE(ensure_data_folders());
        ASSERT_TRUE(define_local_tables());
    }
    void TearDown() override {
        qunsetenv("QELMAR_DATA_FOLDER");
        qunsetenv("QELMAR_PRINTING_PDF_FILE");
    }
    QString pdf() const { return dir.filePath(QStringLiteral("receipt.pdf")); }
    QImage pdf_page() { return pdf_first_page(pdf(), dir.filePath(QStringLiteral("page"))); }

    QTemporaryDir dir;
};
} // namespace

// Needs no fixture: the text is built from the receipt's fields alone, without data folders or a
// device.
TEST(RenewalReceiptText, HasTheLinesInOrder) { EXPECT_EQ(renewal_receipt_text(kReceipt), kBody); }

TEST_F(RenewalReceiptTest, CopyFileHoldsTheGbkBytesWithAndWithoutTheStub) {
    // The stub repeats the whole receipt behind the cut line and closes with one more line break.
    // The copy file holds receipt and stub in one piece, whereas the device gets them as two
    // pages.
    const QString stub_tail =
        QStringLiteral("\r\n\r\n--------------------------裁剪线\r\n\r\n\r\n以下为复联存根\r\n") + kBody + QStringLiteral("\r\n");
    const struct {
        QString stub;
        QString text;
    } cases[] = {{QStringLiteral("否"), kBody}, {QStringLiteral("是"), kBody + stub_tail}};
    for (const auto& c : cases) {
        // A new device for each setting, so the page count below belongs to this one receipt.
        PrintDevice device;
        QString failure;
        EXPECT_TRUE(print_renewal_receipt(device, kReceipt, {kAccount, kStore, c.stub}, &failure)) << failure.toStdString();
        EXPECT_EQ(file_bytes(receipt_copy_path()), to_gbk(c.text)) << c.stub.toStdString();
        // The receipt on the first page, the stub on a page of its own.
        EXPECT_EQ(device.pages().first().first().text, kBody);
        EXPECT_EQ(device.pages().size(), c.text == kBody ? 1 : 2);
    }
}

TEST_F(RenewalReceiptTest, PdfIsOnTheRollOfTheStoresPaperWidth) {
    const struct {
        QString width;
        int page_width; // pixels at 10 per mm
        int font_size;
    } cases[] = {{QStringLiteral("58mm"), 580, 9}, {QStringLiteral("80mm"), 800, 12}};
    // Each pass seeds its own settings row and removes it at the end. A 58mm row left behind would
    // stand beside the 80mm row for the same account and store in the second pass.
    for (const auto& c : cases) {
        ASSERT_TRUE(seed_local_row(table_names::system_settings, {{"备用3", c.width}, {"授权账号", kAccount}, {"授权门店", kStore}}));
        PrintDevice device;
        ASSERT_TRUE(print_renewal_receipt(device, kReceipt, {kAccount, kStore, QStringLiteral("否")}));
        EXPECT_EQ(device.items().first().font_size, c.font_size);
        const QImage page = pdf_page();
        ASSERT_FALSE(page.isNull());
        // At 10 pixels per mm the 58mm roll gives 580 pixels and the 80mm roll 800. The tolerance
        // of 3 pixels is 0.3 mm.
        EXPECT_NEAR(page.width(), c.page_width, 3) << c.width.toStdString();
        LocalTable settings;
        ASSERT_TRUE(settings.open(local_table_path(table_names::system_settings), table_password()));
        // Records are counted from 1, and the row seeded in this pass is the only one in the
        // table.
        ASSERT_TRUE(settings.go_to(1));
        ASSERT_TRUE(settings.remove_current());
    }
}
