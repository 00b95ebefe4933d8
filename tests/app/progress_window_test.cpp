// The progress window of the list exports: shown while the rows are gathered, its maximum the row
// count, closed at the end, and an export that goes on when the operator closes it midway.
#include "app/list_export.h"
#include "app/progress_window.h"

#include "support/export_answers.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/workbook_reader.h"

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The export does not hand out its progress window, so it is looked for among the top-level
// widgets. Hidden ones are passed over, so null means that none is on the screen.
ProgressWindow* shown_progress_window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ProgressWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

void fill(QTreeWidget& list, int rows) {
    list.setColumnCount(2);
    for (int row = 0; row < rows; ++row)
        list.addTopLevelItem(new QTreeWidgetItem({QString::number(row), QStringLiteral("行")}));
}
} // namespace

TEST(ProgressWindow, FollowsTheExportAndIsClosedAfterIt) {
    test_application();
    QTreeWidget list;
    fill(list, 300);
    // The first pass leaves the window alone and the second closes it midway. Both must end with
    // the same message and a complete file.
    for (const bool closed_midway : {false, true}) {
        QTemporaryDir folder;
        MessageRecorder recorder;
        OpenedFiles opened;
        // The value -1 stays if the watcher never meets the window, and the check for 300 then
        // fails.
        int maximum = -1, last_value = -1;
        QTimer watcher;
        // A zero interval fires whenever events are processed, so the watcher looks in each time
        // the export lets them run.
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            ProgressWindow* window = shown_progress_window();
            if (!window)
                return;
            maximum = window->bar()->maximum();
            last_value = window->bar()->value();
            // The value is read before closing. Later ticks find no visible window and return
            // early, so last_value keeps the 100 or more seen here.
            if (closed_midway && last_value >= 100)
                window->close();
        });
        watcher.start();
        const QString written = folder.filePath(QStringLiteral("列表.xlsx"));
        {
            // The answer has to be ready before the export asks for a file name, and the block
            // ends it with the export.
            const auto answer = answer_save_dialog(written);
            export_report_list(nullptr, list, QStringLiteral("列表"), {QStringLiteral("序号"), QStringLiteral("内容")},
                               MessageKind::Message);
        }
        watcher.stop();
        EXPECT_EQ(maximum, 300) << closed_midway;
        EXPECT_GE(last_value, closed_midway ? 100 : 1) << closed_midway;
        EXPECT_EQ(shown_progress_window(), nullptr) << closed_midway;
        EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("导出完成！")}) << closed_midway;
        EXPECT_EQ(opened.paths, QStringList{written}) << closed_midway;
        // The 301 rows are the 300 of the list and one of column headings.
        EXPECT_EQ(read_workbook(written).rows.size(), 301) << closed_midway;
    }
}
