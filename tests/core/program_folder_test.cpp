#include "core/program_folder.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(ProgramFolder, DefaultsBesideTheOtherProgramFolders) {
    qunsetenv("QELMAR_PROGRAM_FOLDER");
    qputenv("QELMAR_CONFIG", "/nonexistent/qelmar.conf");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(qelmar_data_location(QStringLiteral("systemk")), base + QStringLiteral("/qelmar/systemk"));
    EXPECT_EQ(program_folder(), base + QStringLiteral("/qelmar/program"));
    qputenv("QELMAR_PROGRAM_FOLDER", "/tmp/elsewhere");
    EXPECT_EQ(program_folder(), QStringLiteral("/tmp/elsewhere"));
    qunsetenv("QELMAR_PROGRAM_FOLDER");
    qunsetenv("QELMAR_CONFIG");
}
