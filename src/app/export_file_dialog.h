#pragma once
// The save dialog every export shows: "请选择保存位置", in the desktop folder (the home folder when
// there is no desktop folder) with the proposed name and the workbook extension. The operator's
// choice, or empty when cancelled.
#include <QString>
#include <QStringList>

class QWidget;

// The filters of the member export, which also offers CSV.
QStringList spreadsheet_or_csv_filters();

QString ask_export_path(QWidget* parent, const QString& proposed_name, const QStringList& filters = {});

// Opens the written file with the desktop's program for it; tells the operator when none opens it.
void open_exported_file(const QString& path);
