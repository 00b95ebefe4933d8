#include "core/program_folder.h"

#include "core/settings.h"

#include <QStandardPaths>

QString program_folder() {
    return setting(QStringLiteral("program/folder"),
                   QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                       + QStringLiteral("/qelmar/program"));
}
