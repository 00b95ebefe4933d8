#include "platform/spreadsheet.h"

#include "core/gbk_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <xlsxwriter.h>

namespace {

bool is_csv(const QString& path) { return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0; }

// A value a spreadsheet program would read as a formula gets a leading apostrophe.
QString csv_field(QString value) {
    static const QString formula_starts = QStringLiteral("=+-@");
    if (!value.isEmpty() && formula_starts.contains(value.front()))
        value.prepend(QLatin1Char('\''));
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

Result<void> write_csv(const QString& path, const QStringList& header, const QList<QStringList>& rows) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("文件无法写入：%1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    file.write(csv_line(header));
    for (const QStringList& row : rows)
        file.write(csv_line(row));
    if (!file.commit())
        return failure(QStringLiteral("文件无法写入：%1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    return {};
}

void write_text_row(lxw_worksheet* sheet, lxw_row_t row, const QStringList& values, lxw_format* text) {
    for (qsizetype column = 0; column < values.size(); ++column)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), values[column].toUtf8().constData(), text);
}

Result<void> write_workbook(const QString& path, const QStringList& header, const QList<QStringList>& rows) {
    // Constant memory: rows go to a temporary file as they are written, so a large export stays small.
    const QByteArray temporary_folder = QDir::tempPath().toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(temporary_folder.constData());
    lxw_workbook* workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!workbook)
        return failure(QStringLiteral("文件无法写入：%1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(std::max<qsizetype>(header.size(), 1) - 1), LXW_DEF_COL_WIDTH, text);
    write_text_row(sheet, 0, header, text);
    for (qsizetype row = 0; row < rows.size(); ++row)
        write_text_row(sheet, static_cast<lxw_row_t>(row + 1), rows[row], text);
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(path);
        return failure(QStringLiteral("文件无法写入：%1（%2）").arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(closed))));
    }
    return {};
}

} // namespace

QString spreadsheet_path(const QString& chosen_path) {
    if (QFileInfo(chosen_path).suffix().isEmpty())
        return chosen_path + QStringLiteral(".xlsx");
    return chosen_path;
}

Result<QString> write_spreadsheet(const QString& chosen_path, const QStringList& header, const QList<QStringList>& rows) {
    const QString path = spreadsheet_path(chosen_path);
    const Result<void> written = is_csv(path) ? write_csv(path, header, rows) : write_workbook(path, header, rows);
    if (!written)
        return std::unexpected(written.error());
    return path;
}

int spreadsheet_version() {
    const QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    const Result<QString> written = write_spreadsheet(folder.filePath(QStringLiteral("check.xlsx")), {QStringLiteral("检查")}, {});
    return written ? 12 : 0;
}

QString spreadsheet_missing_message() {
    return spreadsheet_version() >= 12 ? QString() : QStringLiteral("没有安装 Microsoft Office！");
}

bool open_written_file(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())); }
