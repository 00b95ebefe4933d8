/*
 * Has a small Python program open the workbook and print its rows, cell kinds and all-text flag as
 * one JSON object, then turns that into a WorkbookContent. The script's keys and those looked up
 * in read_workbook() must change together.
 */
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {
// openpyxl gives an empty cell the type 'n', hence the None check before a cell counts as a
// number. Empty cells leave the `text` flag alone, so a sheet without values reports true.
const char* const reader_script = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def kind(cell):
    if cell.data_type == 'n' and cell.value is not None:
        return 'number ' + cell.number_format
    if cell.number_format == '@' and cell.data_type in ('s', 'n'):
        return 'text'
    return cell.data_type + ' ' + cell.number_format
rows, kinds, text = [], [], True
for row in sheet.iter_rows():
    values = []
    for cell in row:
        if cell.value is not None:
            text = text and cell.data_type == 's' and cell.number_format == '@'
        values.append('' if cell.value is None else str(cell.value))
    rows.append(values)
    kinds.append([kind(cell) for cell in row])
print(json.dumps({'rows': rows, 'kinds': kinds, 'text': text}))
)";
}

WorkbookContent read_workbook(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(reader_script), path});
    WorkbookContent content;
    // On a timeout or a failing script the lists stay empty and `error` takes what Python wrote,
    // such as its traceback.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        content.error = QString::fromUtf8(reader.readAllStandardError());
        return content;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // Serves both lists, which have the same shape; the script makes every cell a string, as
    // toString() would turn a JSON number into an empty text.
    const auto texts_of = [](const QJsonValue& rows) {
        QList<QStringList> texts;
        for (const QJsonValue& row : rows.toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << cell.toString();
            texts << cells;
        }
        return texts;
    };
    content.rows = texts_of(answer.value(QStringLiteral("rows")));
    content.kinds = texts_of(answer.value(QStringLiteral("kinds")));
    content.all_text_cells = answer.value(QStringLiteral("text")).toBool();
    return content;
}
