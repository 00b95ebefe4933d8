// The exports' files read back as a spreadsheet program and a CSV reader see them.
#include "platform/spreadsheet.h"

#include "core/gbk_text.h"
#include "support/qt_app.h"
#include "support/workbook_reader.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Stands in for the desktop's file handler; Qt finds the slot by its name, so the class needs
// Q_OBJECT and the moc include below.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

const QStringList header{QStringLiteral("卡号"), QStringLiteral("客户姓名"), QStringLiteral("卡片余额")};
// The values are ones a spreadsheet likes to change: leading zeros, an amount ending in 0, a
// formula, quotes inside a text and an empty cell.
const QList<QStringList> rows{{QStringLiteral("000123"), QStringLiteral("张三"), QStringLiteral("12.50")},
                              {QStringLiteral("=1+1"), QStringLiteral("李\"四\""), QStringLiteral("")}};
} // namespace

TEST(Spreadsheet, WorkbookKeepsEveryCellAsText) {
    QTemporaryDir folder;
    // The name has no extension, so the writer adds .xlsx and returns the path it really used.
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("会员信息")), header, rows);
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_EQ(*written, folder.filePath(QStringLiteral("会员信息.xlsx")));
    const WorkbookContent content = read_workbook(*written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    // The header counts as a row, so the data starts at index 1.
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[0], header);
    EXPECT_EQ(content.rows[1], rows[0]);
    // The formula comes back as its own characters and not as the result 2.
    EXPECT_EQ(content.rows[2].value(0), QStringLiteral("=1+1"));
    EXPECT_TRUE(content.all_text_cells);
}

TEST(Spreadsheet, NumberColumnsHoldPlainNumbersAsNumbersAndTheRestAsText) {
    // The first two fields are written and the other three are what the reader must find. "12.50"
    // in the amount column is stored as the number 12.5 and shown with two decimals, while "15" in
    // the count column has the General format. Empty cells, "12.5元", "1e5", "=1+1" and "+4" are
    // not taken as plain numbers and stay text.
    const struct {
        const char* amount;
        const char* count;
        const char* amount_read;
        const char* amount_kind;
        const char* count_kind;
    } cases[] = {{"12.50", "15", "12.5", "number 0.00", "number General"},
                 {"-3", "0", "-3", "number 0.00", "number General"},
                 {"", "", "", "text", "text"},
                 {"12.5元", "1e5", "12.5元", "text", "text"},
                 {"=1+1", "+4", "=1+1", "text", "text"}};
    QList<QStringList> sheet_rows;
    for (const auto& c : cases)
        sheet_rows << QStringList{QStringLiteral("0012"), QString::fromUtf8(c.amount), QString::fromUtf8(c.count)};
    QTemporaryDir folder;
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("sums.xlsx")), header, sheet_rows,
                                                      {SheetColumn::text, SheetColumn::amount, SheetColumn::count});
    ASSERT_TRUE(written) << written.error().message.toStdString();
    const WorkbookContent content = read_workbook(*written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    // One more than the cases, for the header row.
    ASSERT_EQ(content.kinds.size(), std::size(cases) + 1);
    // Headings stay text even above number columns.
    EXPECT_EQ(content.kinds[0], QStringList(3, QStringLiteral("text")));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.amount);
        // Digits in a text column keep their leading zeros.
        EXPECT_EQ(content.rows[i + 1].value(0), QStringLiteral("0012"));
        EXPECT_EQ(content.rows[i + 1].value(1), QString::fromUtf8(c.amount_read));
        EXPECT_EQ(content.kinds[i + 1],
                  (QStringList{QStringLiteral("text"), QString::fromUtf8(c.amount_kind), QString::fromUtf8(c.count_kind)}));
    }
}

TEST(Spreadsheet, CsvIsQuotedGbkWithFormulasDefused) {
    QTemporaryDir folder;
    // The extension is in capitals on purpose: the CSV format must be chosen regardless of case,
    // and the name kept.
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("list.CSV")), header, rows);
    ASSERT_TRUE(written);
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each field is quoted, the empty one too, and a quote inside is doubled. The cell starting
    // with "=" gets an apostrophe in front, so a spreadsheet program does not calculate it. Rows
    // end in CR LF, the last one included.
    EXPECT_EQ(from_gbk(file.readAll()),
              QStringLiteral("\"卡号\",\"客户姓名\",\"卡片余额\"\r\n\"000123\",\"张三\",\"12.50\"\r\n\"'=1+1\",\"李\"\"四\"\"\",\"\"\r\n"));
}

TEST(Spreadsheet, PathRuleAddsTheWorkbookExtensionOnlyWhenThereIsNone) {
    // An extension already there is kept as chosen, .xls included; only a name without one gets
    // .xlsx.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/tmp/a", "/tmp/a.xlsx"}, {"/tmp/a.xlsx", "/tmp/a.xlsx"}, {"/tmp/a.xls", "/tmp/a.xls"}, {"/tmp/a.csv", "/tmp/a.csv"}};
    for (const auto& c : cases)
        EXPECT_EQ(spreadsheet_path(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

TEST(Spreadsheet, UnwritableFolderGivesTheReasonAndNoFile) {
    // Run for both formats, as the workbook and the CSV must give the same message for a missing
    // folder.
    for (const char* name : {"missing/list.xlsx", "missing/list.csv"}) {
        QTemporaryDir folder;
        const Result<QString> written = write_spreadsheet(folder.filePath(QString::fromUtf8(name)), header, rows);
        ASSERT_FALSE(written) << name;
        // The message names the full path and the cause, so the operator can see which folder is
        // missing.
        EXPECT_EQ(written.error().message,
                  QStringLiteral("文件无法写入：%1（文件夹不存在）").arg(folder.filePath(QString::fromUtf8(name))));
        EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromUtf8(name))));
    }
}

TEST(Spreadsheet, WriterCheckAndOpeningTheWrittenPath) {
    test_application();
    EXPECT_EQ(spreadsheet_version(), 12);
    EXPECT_TRUE(spreadsheet_missing_message().isEmpty());
    OpenedFiles opened;
    // Catches the file address here, so no desktop program is started by the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    EXPECT_TRUE(open_written_file(QStringLiteral("/tmp/导出/会员信息.xlsx")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    // Converting back to a local path shows that the Chinese characters survive the way through
    // the URL.
    EXPECT_EQ(opened.urls[0].toLocalFile(), QStringLiteral("/tmp/导出/会员信息.xlsx"));
}

#include "spreadsheet_test.moc"
