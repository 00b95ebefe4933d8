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
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

const QStringList header{QStringLiteral("卡号"), QStringLiteral("客户姓名"), QStringLiteral("卡片余额")};
const QList<QStringList> rows{{QStringLiteral("000123"), QStringLiteral("张三"), QStringLiteral("12.50")},
                              {QStringLiteral("=1+1"), QStringLiteral("李\"四\""), QStringLiteral("")}};
} // namespace

TEST(Spreadsheet, WorkbookKeepsEveryCellAsText) {
    QTemporaryDir folder;
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("会员信息")), header, rows);
    ASSERT_TRUE(written) << written.error().message.toStdString();
    EXPECT_EQ(*written, folder.filePath(QStringLiteral("会员信息.xlsx")));
    const WorkbookContent content = read_workbook(*written);
    ASSERT_TRUE(content.error.isEmpty()) << content.error.toStdString();
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[0], header);
    EXPECT_EQ(content.rows[1], rows[0]);
    EXPECT_EQ(content.rows[2].value(0), QStringLiteral("=1+1"));
    EXPECT_TRUE(content.all_text_cells);
}

TEST(Spreadsheet, CsvIsQuotedGbkWithFormulasDefused) {
    QTemporaryDir folder;
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("list.CSV")), header, rows);
    ASSERT_TRUE(written);
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(from_gbk(file.readAll()),
              QStringLiteral("\"卡号\",\"客户姓名\",\"卡片余额\"\r\n\"000123\",\"张三\",\"12.50\"\r\n\"'=1+1\",\"李\"\"四\"\"\",\"\"\r\n"));
}

TEST(Spreadsheet, PathRuleAddsTheWorkbookExtensionOnlyWhenThereIsNone) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/tmp/a", "/tmp/a.xlsx"}, {"/tmp/a.xlsx", "/tmp/a.xlsx"}, {"/tmp/a.xls", "/tmp/a.xls"}, {"/tmp/a.csv", "/tmp/a.csv"}};
    for (const auto& c : cases)
        EXPECT_EQ(spreadsheet_path(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

TEST(Spreadsheet, UnwritableFolderGivesTheReasonAndNoFile) {
    for (const char* name : {"missing/list.xlsx", "missing/list.csv"}) {
        QTemporaryDir folder;
        const Result<QString> written = write_spreadsheet(folder.filePath(QString::fromUtf8(name)), header, rows);
        ASSERT_FALSE(written) << name;
        EXPECT_TRUE(written.error().message.startsWith(QStringLiteral("文件无法写入："))) << written.error().message.toStdString();
        EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromUtf8(name))));
    }
}

TEST(Spreadsheet, WriterCheckAndOpeningTheWrittenPath) {
    test_application();
    EXPECT_EQ(spreadsheet_version(), 12);
    EXPECT_TRUE(spreadsheet_missing_message().isEmpty());
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    EXPECT_TRUE(open_written_file(QStringLiteral("/tmp/导出/会员信息.xlsx")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), QStringLiteral("/tmp/导出/会员信息.xlsx"));
}

#include "spreadsheet_test.moc"
