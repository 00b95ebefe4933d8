#include "app/export_file_dialog.h"

#include "platform/spreadsheet.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

QStringList spreadsheet_or_csv_filters() {
    return {QStringLiteral("CSV 文件（*.csv） (*.csv)"), QStringLiteral("Excel 文件（*.xl*） (*.xl*)"), QStringLiteral("所有文件（*.*） (*)")};
}

QString ask_export_path(QWidget* parent, const QString& proposed_name, const QStringList& filters) {
    const QString extension = spreadsheet_version() >= 12 ? QStringLiteral("xlsx") : QStringLiteral("xls");
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QFileDialog dialog(parent, QStringLiteral("请选择保存位置"), QDir(desktop).filePath(proposed_name + QLatin1Char('.') + extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilters(filters.isEmpty() ? QStringList{QStringLiteral("Excel 文件（*.%1） (*.%1)").arg(extension)} : filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.value(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
