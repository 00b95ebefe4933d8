#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(AtomicFile, MakesTheFolderAndReplacesTheOldContents) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a/b/屏蔽字.txt"));
    ASSERT_TRUE(write_file_atomically(path, "first, longer contents"));
    EXPECT_EQ(file_bytes(path), QByteArray("first, longer contents"));
    ASSERT_TRUE(write_file_atomically(path, "0"));
    EXPECT_EQ(file_bytes(path), QByteArray("0"));
    ASSERT_TRUE(write_file_atomically(path, {}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(file_bytes(path), QByteArray());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files).size(), 1); // no temp left
}

TEST(AtomicFile, FailsWhenTheFolderCannotBeMade) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(write_file_atomically(blocker, "x"));
    EXPECT_FALSE(write_file_atomically(blocker + QStringLiteral("/inside.txt"), "y"));
    EXPECT_EQ(file_bytes(blocker), QByteArray("x"));
}
