#include "data/local_files.h"
#include "data/local_rows.h"

#include <QFile>
#include <QTemporaryDir>

#include "support/local_table_rows.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace {
const QString kTable = table_names::system_settings;

class LocalRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        qputenv("QELMAR_CONFIG", QFile::encodeName(dir.filePath("qelmar.conf")));
        qputenv("QELMAR_DATA_FOLDER", QFile::encodeName(dir.filePath("systemk")));
        ASSERT_TRUE(ensure_data_folders());
        ASSERT_TRUE(define_local_tables());
        session.account = "acc";
        session.store = "店A";
        for (const auto& [stub, size, store] : {std::tuple{"是", "110", "店A"}, {"否", "90", "店B"}, {"否", "80", "店A"}})
            ASSERT_TRUE(seed_local_row(kTable, {{"是否出存根", stub}, {"图标大小", size}, {kAccountField, "acc"},
                                                {kStoreField, store}}));
    }
    void TearDown() override {
        qunsetenv("QELMAR_DATA_FOLDER");
        qunsetenv("QELMAR_CONFIG");
    }
    QList<QStringList> sizes() { return local_rows(kTable, {"图标大小", kStoreField}); }

    QTemporaryDir dir;
    StoreSession session;
};

TEST_F(LocalRowsTest, ReadsTheMatchingRowsWithTheAskedFields) {
    EXPECT_EQ(read_local_rows(kTable, {"图标大小"}, store_filter(session)),
              (QList<QStringList>{{"110"}, {"80"}}));
    EXPECT_EQ(read_local_rows(kTable, {"图标大小", "是否出存根"}, store_filter(session, {{"是否出存根", "否"}})),
              (QList<QStringList>{{"80", "否"}}));
    // A condition on a field the table lacks matches nothing rather than everything.
    EXPECT_EQ(read_local_rows(kTable, {"图标大小"}, {{"没有", ""}}), QList<QStringList>{});
    EXPECT_EQ(read_local_rows(kTable, {}, {{kStoreField, "店B"}})->first().size(), find_table(kTable)->fields.size());
    EXPECT_FALSE(read_local_rows(QStringLiteral("没有这个表"), {}, {}));
}

TEST_F(LocalRowsTest, ModifiesAndDeletesOnlyTheMatchingRows) {
    EXPECT_EQ(modify_local_rows(kTable, store_filter(session), {{"图标大小", "100"}}), 2);
    EXPECT_EQ(sizes(), (QList<QStringList>{{"100", "店A"}, {"90", "店B"}, {"100", "店A"}}));
    EXPECT_EQ(delete_local_rows(kTable, store_filter(session)), 2);
    EXPECT_EQ(sizes(), (QList<QStringList>{{"90", "店B"}}));
    EXPECT_EQ(delete_local_rows(kTable, store_filter(session)), 0);
}

TEST_F(LocalRowsTest, PutsIntoTheStoresRowsOrAppendsOne) {
    ASSERT_TRUE(put_store_rows(session, kTable, {{"图标大小", "120"}}));
    EXPECT_EQ(sizes(), (QList<QStringList>{{"120", "店A"}, {"90", "店B"}, {"80", "店A"}}));
    ASSERT_TRUE(put_store_rows(session, kTable, {{"图标大小", "130"}}, StoreRows::every));
    EXPECT_EQ(sizes(), (QList<QStringList>{{"130", "店A"}, {"90", "店B"}, {"130", "店A"}}));
    session.store = "店C";
    ASSERT_TRUE(put_store_rows(session, kTable, {{"图标大小", "70"}}));
    ASSERT_TRUE(put_store_rows(session, kTable, {{"图标大小", "75"}}));
    EXPECT_EQ(sizes().last(), (QStringList{"75", "店C"}));
    EXPECT_EQ(sizes().size(), 4);
    EXPECT_FALSE(put_store_rows(session, kTable, {{"没有", "x"}}));
}
} // namespace
