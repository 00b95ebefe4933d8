/*
 * Asks where an export is to be saved and, as a separate later step, opens the written file.
 * ask_export_path derives one extension from the spreadsheet version and builds the whole dialog
 * around it.
 */
#include "app/export_file_dialog.h"

#include "app/messages.h"
#include "platform/spreadsheet.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The desktop when there is one, else the home folder: the proposed file's folder is always there.
QString start_folder() {
    // writableLocation only names a path, which need not exist, so the folder itself is tested.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}
} // namespace

QStringList spreadsheet_or_csv_filters() {
    return {QStringLiteral("CSV 文件（*.csv） (*.csv)"), QStringLiteral("Excel 文件（*.xl*） (*.xl*)"), QStringLiteral("所有文件（*.*） (*)")};
}

QString ask_export_path(QWidget* parent, const QString& proposed_name, const QStringList& filters) {
    // Version 12 and above gives xlsx, a lower one, 0 included, gives xls.
    const QString extension = spreadsheet_version() >= 12 ? QStringLiteral("xlsx") : QStringLiteral("xls");
    const QString folder = start_folder();
    QFileDialog dialog(parent, QStringLiteral("请选择保存位置"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilters(filters.isEmpty() ? QStringList{QStringLiteral("Excel 文件（*.%1） (*.%1)").arg(extension)} : filters);
    // Entry 1 is the Excel filter of spreadsheet_or_csv_filters, so the order of that list matters
    // here. value() gives an empty text for a list of one instead of reading past its end.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.value(1));
    // After the filter, which would otherwise give the name its own wildcard extension.
    dialog.selectFile(QDir(folder).filePath(proposed_name + QLatin1Char('.') + extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void open_exported_file(const QString& path) {
    if (!open_written_file(path))
        show_message(QStringLiteral("文件已保存，但无法打开：%1").arg(QDir::toNativeSeparators(path)));
}
