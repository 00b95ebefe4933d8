#pragma once
// The exports' files: one sheet, a header row, then the rows. In a workbook a cell is stored as text,
// so that card numbers keep their leading zeros, unless its column holds amounts or counts and the
// cell a plain decimal number: then it is a number a spreadsheet can sum. A name ending in ".csv"
// gets a CSV file (GBK, CR LF, every value quoted); any other name gets a workbook (".xlsx" added to a
// name without an extension).
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The path the file is written to: the chosen one, with ".xlsx" added when it has no extension.
QString spreadsheet_path(const QString& chosen_path);

// What a column holds; a column without a kind holds text.
enum class SheetColumn { text, amount, count };

// Writes the sheet to spreadsheet_path(chosen_path) and answers that path, or why nothing was written
// (the folder, the rights or the disk, in Chinese).
Result<QString> write_spreadsheet(const QString& chosen_path, const QStringList& header, const QList<QStringList>& rows,
                                  const QList<SheetColumn>& kinds = {});

// 12 when the workbook writer works here (a temporary workbook written and closed), else 0: the
// version the export dialogs' default extension is chosen by.
int spreadsheet_version();

// "没有安装 Microsoft Office！" when the writer does not work, else empty.
QString spreadsheet_missing_message();

// Opens exactly the written file with the desktop's default program.
bool open_written_file(const QString& path);
