/*
 * Writes a header and rows to one file, as GBK text for a ".csv" name and through libxlsxwriter
 * for any other. write_spreadsheet() settles the path first, picks the writer by its suffix and
 * passes on the path or a Failure with the cause in Chinese. The CSV writer treats every column
 * alike; the column kinds matter to the workbook only. The check for a working writer takes the
 * same route with a small workbook in a temporary folder, so it tests the real code path.
 */
#include "platform/spreadsheet.h"

#include "core/gbk_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <optional>
#include <xlsxwriter.h>

namespace {

// Why the file could not be written, in the operator's words: what the folder and the file are,
// else what the system said (`error_number`, errno of the failed call).
QString write_cause(const QString& path, int error_number) {
    // The state of the folder and the file is looked at first, since it names the cause more
    // exactly than errno; the error number decides only when these show nothing. A missing folder
    // is tested before isDir(), which is false for it too.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹不存在");
    if (!folder.isDir())
        return QStringLiteral("所在位置不是文件夹");
    if (file.isDir())
        return QStringLiteral("已有同名的文件夹");
    if (!folder.isWritable() || (file.exists() && !file.isWritable()))
        return QStringLiteral("没有写入权限");
    switch (error_number) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    default:
        return QStringLiteral("写入出错");
    }
}

Failure write_failure(const QString& path, int error_number) {
    // Both values go in with one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return Failure{QStringLiteral("文件无法写入：%1（%2）").arg(QDir::toNativeSeparators(path), write_cause(path, error_number))};
}

// The case does not matter: "Sales.CSV" is a CSV file too.
bool is_csv(const QString& path) { return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0; }

// A value a spreadsheet program would read as a formula gets a leading apostrophe.
QString csv_field(QString value) {
    static const QString formula_starts = QStringLiteral("=+-@");
    if (!value.isEmpty() && formula_starts.contains(value.front()))
        value.prepend(QLatin1Char('\''));
    // Quotes inside a value are doubled, then the whole is quoted: 5" disc becomes "5"" disc", and
    // =1+2 becomes "'=1+2".
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QByteArray csv_line(const QStringList& values) {
    QStringList fields;
    fields.reserve(values.size());
    for (const QString& value : values)
        fields << csv_field(value);
    return to_gbk(fields.join(QLatin1Char(','))) + "\r\n";
}

// QSaveFile collects the rows in a temporary file and puts it in place at commit(), so a failed
// export leaves an earlier file untouched. The writes are not checked one by one: a failed one
// makes commit() fail.
Result<void> write_csv(const QString& path, const QStringList& header, const QList<QStringList>& rows) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(write_failure(path, errno));
    file.write(csv_line(header));
    for (const QStringList& row : rows)
        file.write(csv_line(row));
    if (!file.commit())
        return std::unexpected(write_failure(path, errno));
    return {};
}

// A cell of a number column holding a plain decimal number; anything else there stays text as it is.
std::optional<double> number_in(const QString& value) {
    // "-12.30" and "0" are numbers; "1,200", "+5", ".5" and "1e3" stay text, as does an empty
    // cell.
    static const QRegularExpression plain_number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!plain_number.match(value).hasMatch())
        return std::nullopt;
    // Reads the point as the decimal sign whatever the system's locale.
    return value.toDouble();
}

// The formats of a sheet: text "@" so that card numbers keep their leading zeros, amounts with two
// decimals, counts as they are.
struct SheetFormats {
    lxw_format* text;
    lxw_format* amount;
    lxw_format* count;
    lxw_format* of(SheetColumn kind) const {
        return kind == SheetColumn::amount ? amount : kind == SheetColumn::count ? count : text;
    }
};

void write_row(lxw_worksheet* sheet, lxw_row_t row, const QStringList& values, const QList<SheetColumn>& kinds,
               const SheetFormats& formats) {
    for (qsizetype column = 0; column < values.size(); ++column) {
        const auto at = static_cast<lxw_col_t>(column);
        // A column beyond the end of the list is text. The header row is written with no kinds, so
        // a heading such as "2024" stays text even above amounts.
        const SheetColumn kind = kinds.value(column, SheetColumn::text);
        // A text column is never tried as a number: "00123" keeps its zeros there, while a count
        // column would store 123.
        if (const auto number = kind == SheetColumn::text ? std::nullopt : number_in(values[column]))
            worksheet_write_number(sheet, row, at, *number, formats.of(kind));
        else
            worksheet_write_string(sheet, row, at, values[column].toUtf8().constData(), formats.text);
    }
}

Result<void> write_workbook(const QString& path, const QStringList& header, const QList<QStringList>& rows,
                            const QList<SheetColumn>& kinds) {
    // Constant memory: rows go to a temporary file as they are written, so a large export stays small.
    const QByteArray temporary_folder = QDir::tempPath().toLocal8Bit();
    lxw_workbook_options options{};
    // In this mode libxlsxwriter flushes a row once a later one begins, so rows must be written
    // from top to bottom; a cell added to an earlier row would be lost.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(temporary_folder.constData());
    lxw_workbook* workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!workbook)
        return std::unexpected(write_failure(path, errno));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    SheetFormats formats{workbook_add_format(workbook), workbook_add_format(workbook), workbook_add_format(workbook)};
    format_set_num_format(formats.text, "@");
    format_set_num_format(formats.amount, "0.00");
    // The column's format also covers cells without a value, such as those filled in by hand below
    // the rows. An empty header still formats the first column.
    for (qsizetype column = 0; column < std::max<qsizetype>(header.size(), 1); ++column) {
        const auto at = static_cast<lxw_col_t>(column);
        worksheet_set_column(sheet, at, at, LXW_DEF_COL_WIDTH, formats.of(kinds.value(column, SheetColumn::text)));
    }
    write_row(sheet, 0, header, {}, formats);
    // Sheet rows count from 0 and the header holds row 0, so rows[0] goes to row 1.
    for (qsizetype row = 0; row < rows.size(); ++row)
        write_row(sheet, static_cast<lxw_row_t>(row + 1), rows[row], kinds, formats);
    // Cleared so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    // The file is put together here, so a full disk or a refused path shows up now rather than at
    // the writes. The call frees the workbook on failure as well.
    const lxw_error closed = workbook_close(workbook);
    // Kept before QFile::remove(), which may change errno.
    const int error_number = errno;
    if (closed != LXW_NO_ERROR) {
        QFile::remove(path);
        return std::unexpected(write_failure(path, error_number));
    }
    return {};
}

} // namespace

// "sales" becomes "sales.xlsx"; "sales.v2" already has a suffix and stays as it is.
QString spreadsheet_path(const QString& chosen_path) {
    if (QFileInfo(chosen_path).suffix().isEmpty())
        return chosen_path + QStringLiteral(".xlsx");
    return chosen_path;
}

Result<QString> write_spreadsheet(const QString& chosen_path, const QStringList& header, const QList<QStringList>& rows,
                                  const QList<SheetColumn>& kinds) {
    const QString path = spreadsheet_path(chosen_path);
    const Result<void> written = is_csv(path) ? write_csv(path, header, rows) : write_workbook(path, header, rows, kinds);
    if (!written)
        return std::unexpected(written.error());
    return path;
}

// Each call writes and closes a real workbook, so it costs disk work; the temporary folder goes
// with it on return.
int spreadsheet_version() {
    const QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("check.xlsx")), {QStringLiteral("检查")}, {});
    return written ? 12 : 0;
}

QString spreadsheet_missing_message() {
    // Runs that trial write on every call, as no result is kept.
    return spreadsheet_version() >= 12 ? QString() : QStringLiteral("没有安装 Microsoft Office！");
}

// fromLocalFile() escapes characters such as "#", which would otherwise start a fragment and cut
// the name short. The path is made absolute because a relative one gives no complete file address.
bool open_written_file(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())); }
