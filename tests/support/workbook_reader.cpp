#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {
const char* const reader_script = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows, text = [], True
for row in sheet.iter_rows():
    values = []
    for cell in row:
        if cell.value is not None:
            text = text and cell.data_type == 's' and cell.number_format == '@'
        values.append('' if cell.value is None else str(cell.value))
    rows.append(values)
print(json.dumps({'rows': rows, 'text': text}))
)";
}

WorkbookContent read_workbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(reader_script), path});
    WorkbookContent content;
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        content.error = QString::fromUtf8(reader.readAllStandardError());
        return content;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue& row : answer.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        content.rows << cells;
    }
    content.all_text_cells = answer.value(QStringLiteral("text")).toBool();
    return content;
}
