#include "core/program_folder.h"

#include "core/settings.h"

#include <QStandardPaths>

QString qelmar_data_location(const QString& sub) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qelmar/")
           + sub;
}

QString program_folder() {
    return setting(QStringLiteral("program/folder"), qelmar_data_location(QStringLiteral("program")));
}
