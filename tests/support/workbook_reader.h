#pragma once
// Reads an exported workbook back with openpyxl, as a spreadsheet program would see it.
#include <QList>
#include <QString>
#include <QStringList>

struct WorkbookContent {
    QList<QStringList> rows;   // every row of the first sheet, cells as their texts
    // Each cell's kind: "text" (text, or empty, with the text format "@"), "number FORMAT", or the
    // openpyxl type and format of anything else.
    QList<QStringList> kinds;
    bool all_text_cells = false; // every written cell is a text cell with the text format "@"
    QString error;             // why the file could not be read
};

WorkbookContent read_workbook(const QString& path);
