/*
 * Walks the numeric folders of /proc and compares the file name each "exe" link points to; a
 * process whose link cannot be read is not counted.
 */
#include "platform/process_list.h"

#include <QDir>
#include <QFileInfo>

int count_processes_named(const QString& executable_name) {
    int count = 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QString target = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        if (!target.isEmpty() && QFileInfo(target).fileName() == executable_name)
            ++count;
    }
    return count;
}
