#pragma once
// The export of a report list to a workbook: the writer check, the save dialog, the rows exactly as
// the list shows them (window events run after each row while the progress window advances), the
// file written and then opened. The caller keeps its buttons off meanwhile.
#include "app/messages.h"

#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

// 12 when the workbook writer works, else 0 after "没有安装 Microsoft Office！".
int detect_excel_version();
// The consumption export's name for the same check.
inline int check_excel_installed() { return detect_excel_version(); }

// Writes the header and the list's first header.size() columns; `done` says where "导出完成！" shows.
// A cancelled dialog writes nothing; a failed write shows its reason and opens nothing.
void export_report_list(QWidget* parent, const QTreeWidget& list, const QString& proposed_name,
                        const QStringList& header, MessageKind done);
