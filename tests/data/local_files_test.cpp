#include "data/local_files.h"
#include "data/local_table.h"
#include "protocol/table_definitions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_helpers.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace {
QByteArray file_hash(const QString& path) {
    return QCryptographicHash::hash(file_bytes(path), QCryptographicHash::Sha256);
}

class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath("systemk");
        qputenv("QELMAR_CONFIG", QFile::encodeName(dir.filePath("qelmar.conf")));
        qputenv("QELMAR_DATA_FOLDER", QFile::encodeName(folder));
        qunsetenv("QELMAR_DATA_TABLE_PASSWORD");
    }
    void TearDown() override {
        qunsetenv("QELMAR_DATA_FOLDER");
        qunsetenv("QELMAR_CONFIG");
    }
    void add_record(const QString& table_name, const QStringList& values) {
        LocalTable table;
        ASSERT_TRUE(table.open(local_table_path(table_name), table_password()));
        ASSERT_TRUE(table.append(values));
    }
    int count_of(const QString& table_name) {
        LocalTable table;
        EXPECT_TRUE(table.open(local_table_path(table_name), table_password()));
        return table.record_count();
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(LocalFilesTest, PathsFollowTheSettings) {
    EXPECT_EQ(data_folder(), folder);
    EXPECT_EQ(local_table_path("会员资料表"), folder + "/会员资料表.edb");
    EXPECT_EQ(local_table_path("boss"), folder + "/boss.edb");
    EXPECT_EQ(local_table_path("../会员资料表"), QString());
    EXPECT_EQ(member_photo_folder(), folder + "/会员照片");
    EXPECT_EQ(table_password(), "morvetasil");
    qputenv("QELMAR_DATA_TABLE_PASSWORD", "abcdefghij");
    EXPECT_EQ(table_password(), "abcdefghij");
    qunsetenv("QELMAR_DATA_FOLDER");
    EXPECT_TRUE(data_folder().endsWith("/qelmar/systemk"));
}

TEST_F(LocalFilesTest, DataFoldersAreCreatedPrivate) {
    ASSERT_TRUE(ensure_data_folders());
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(member_photo_folder()), 0700u);

    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(ensure_data_folders());
    EXPECT_EQ(mode_of(folder), 0750u);
}

TEST_F(LocalFilesTest, DefinesEveryTableEmptyWithItsFields) {
    ASSERT_TRUE(ensure_data_folders());
    ASSERT_TRUE(define_local_tables());
    EXPECT_EQ(QDir(folder).entryList({"*.edb"}, QDir::Files).size(), 20);
    for (const TableDefinition& definition : shop_tables()) {
        const QString path = local_table_path(definition.name);
        LocalTable table;
        ASSERT_TRUE(table.open(path, "morvetasil")) << path.toStdString();
        EXPECT_EQ(table.current_table_name(), definition.name);
        EXPECT_EQ(table.field_names(), definition.fields);
        EXPECT_EQ(table.record_count(), 0);
        EXPECT_EQ(mode_of(path), 0600u);
    }
    const QList<QPair<QString, int>> counts = {{"项目设置表", 31}, {"会员资料表", 23}, {"账目数据", 23}};
    for (const auto& [name, count] : counts) {
        LocalTable table;
        ASSERT_TRUE(table.open(local_table_path(name), table_password()));
        EXPECT_EQ(table.field_names().size(), count) << name.toStdString();
    }
    EXPECT_TRUE(QDir(folder).entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(LocalFilesTest, RecreatesOnlyTheMissingFile) {
    ASSERT_TRUE(ensure_data_folders());
    ASSERT_TRUE(define_local_tables());
    add_record("员工表", {"op", "pw", "张三", "店长", "acc", "店"});
    add_record("会员资料表", {"001"});
    add_record("账目数据", {"2024-01-01"});
    ASSERT_TRUE(QFile::remove(local_table_path("账目数据")));

    ASSERT_TRUE(define_local_tables());
    EXPECT_EQ(count_of("账目数据"), 0);
    EXPECT_EQ(count_of("员工表"), 1);
    EXPECT_EQ(count_of("会员资料表"), 1);
}

TEST_F(LocalFilesTest, LeavesAnExistingFileWithOtherFieldsAsItIs) {
    ASSERT_TRUE(ensure_data_folders());
    const QString goods = local_table_path("商品管理表");
    ASSERT_TRUE(LocalTable::create(goods, "商品管理表", {"旧字段"}, "oldpasswrd"));
    const QByteArray before = file_hash(goods);

    ASSERT_TRUE(define_local_tables());
    EXPECT_EQ(file_hash(goods), before);
    LocalTable table;
    EXPECT_FALSE(table.open(goods, table_password()));
    ASSERT_TRUE(table.open(goods, "oldpasswrd"));
    EXPECT_EQ(table.field_names(), QStringList{"旧字段"});
}

TEST_F(LocalFilesTest, ReportsAFileThatCannotBeMade) {
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("QELMAR_DATA_FOLDER", QFile::encodeName(folder + "/inside"));
    QString failure;
    EXPECT_FALSE(define_local_tables(&failure));
    EXPECT_TRUE(failure.contains("boss.edb")) << failure.toStdString();
}
} // namespace
