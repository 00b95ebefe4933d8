/*
 * Takes a list from the screen into a workbook as a chain of steps: version check, path, rows,
 * write, message, open. The chain ends at the first step that fails or is cancelled.
 */
#include "app/list_export.h"

#include "app/export_file_dialog.h"
#include "app/progress_window.h"
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {
const QString kExportDone = QStringLiteral("导出完成！");

QList<QStringList> shown_rows(QWidget* parent, const QTreeWidget& list, int columns) {
    // Events run during the loop and may delete the progress window; the QPointer then turns null,
    // which is why it is tested again for each row.
    const QPointer<ProgressWindow> progress = open_progress_window(parent);
    if (progress)
        progress->set_maximum(list.topLevelItemCount());
    QList<QStringList> rows;
    rows.reserve(list.topLevelItemCount());
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QCoreApplication::processEvents();
        // The events just handled may also have shortened the list. The item can then be null, and
        // its row is written as empty cells.
        const QTreeWidgetItem* item = list.topLevelItem(row);
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << (item ? item->text(column) : QString());
        rows << cells;
        if (progress)
            progress->advance();
    }
    close_progress_window(progress);
    return rows;
}
} // namespace

int detect_excel_version() {
    const int version = spreadsheet_version();
    if (version == 0)
        show_message(spreadsheet_missing_message());
    return version;
}

void export_report_list(QWidget* parent, const QTreeWidget& list, const QString& proposed_name,
                        const QStringList& header, MessageKind done) {
    // detect_excel_version has already shown its message when it gives 0, so nothing is added
    // here.
    if (detect_excel_version() == 0)
        return;
    const QString chosen = ask_export_path(parent, proposed_name);
    if (chosen.isEmpty())
        return;
    // The rows are read only once a path is chosen, so a cancelled dialog costs no pass over the
    // list. The header's size sets how many columns are read.
    const Result<QString> written = write_spreadsheet(chosen, header, shown_rows(parent, list, int(header.size())));
    if (!written) {
        show_failure(written.error());
        return;
    }
    if (done == MessageKind::Tip)
        show_tip(kExportDone);
    else
        show_message(kExportDone);
    open_exported_file(*written);
}
