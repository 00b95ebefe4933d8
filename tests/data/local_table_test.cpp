#include "data/local_table.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "support/file_helpers.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace {
const QString kPassword = QStringLiteral("morvetasil");
const QString kNoTable = QStringLiteral("未指定当前数据库或者指定数据库未打开");
const QString kNoField = QStringLiteral("指定字段不存在");
const QStringList kFields = {"卡号", "客户姓名", "卡片余额", "授权账号", "授权门店"};

class LocalTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& name = QStringLiteral("会员资料表")) { return dir.filePath(name + ".edb"); }
    // A table of kFields holding the given records.
    void make_table(LocalTable& table, const QList<QStringList>& records) {
        ASSERT_TRUE(LocalTable::create(path(), "会员资料表", kFields, kPassword));
        ASSERT_TRUE(table.open(path(), kPassword));
        for (const QStringList& record : records)
            ASSERT_TRUE(table.append(record));
    }
    QList<QStringList> all_records(LocalTable& table) {
        QList<QStringList> records;
        for (bool found = table.go_to(1); found; found = table.skip())
            records << table.current_record();
        return records;
    }

    QTemporaryDir dir;
};

TEST_F(LocalTableTest, OpensOnlyWithItsOwnPassword) {
    ASSERT_TRUE(LocalTable::create(path("a"), "会员资料表", kFields, kPassword));
    ASSERT_TRUE(LocalTable::create(path("b"), "员工表", {"用户名", "密码"}, "otherpassw"));
    LocalTable table;
    EXPECT_FALSE(table.open(path("a"), "wrongpassw"));
    EXPECT_FALSE(table.error_text().isEmpty());
    EXPECT_FALSE(table.is_open());
    EXPECT_FALSE(table.open(path("b"), kPassword));
    ASSERT_TRUE(table.open(path("b"), "otherpassw"));
    EXPECT_EQ(table.current_table_name(), "员工表");
    ASSERT_TRUE(table.open(path("a"), kPassword));
    EXPECT_EQ(table.current_table_name(), "会员资料表");
    EXPECT_EQ(table.field_names(), kFields);
    EXPECT_EQ(table.record_count(), 0);
    EXPECT_EQ(table.current_number(), 0);
    EXPECT_EQ(mode_of(path("a")), 0600u);
}

TEST_F(LocalTableTest, RefusesWhatIsNoTableFile) {
    LocalTable table;
    EXPECT_FALSE(table.open(path("missing"), kPassword));
    EXPECT_FALSE(QFile::exists(path("missing")));

    QFile garbage(path("garbage"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a database at all, just some bytes to fill the header page");
    garbage.close();
    EXPECT_FALSE(table.open(path("garbage"), kPassword));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path("foreign"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE other (x TEXT)");
    }
    QSqlDatabase::removeDatabase("foreign");
    EXPECT_FALSE(table.open(path("foreign"), kPassword));
    EXPECT_FALSE(table.is_open());
}

TEST_F(LocalTableTest, CreateRefusesExistingFilesAndBadFieldLists) {
    ASSERT_TRUE(LocalTable::create(path(), "会员资料表", kFields, kPassword));
    EXPECT_FALSE(LocalTable::create(path(), "会员资料表", {"别的"}, "otherpassw"));
    LocalTable table;
    ASSERT_TRUE(table.open(path(), kPassword));
    EXPECT_EQ(table.field_names(), kFields);

    const QList<QStringList> bad = {{}, {"卡号", "卡号"}, {"卡号", ""}, {"一二三四五六七八九"}};
    for (const QStringList& fields : bad) {
        EXPECT_FALSE(LocalTable::create(path("bad"), "bad", fields, kPassword)) << fields.join("|").toStdString();
        EXPECT_FALSE(QFile::exists(path("bad")));
        EXPECT_FALSE(QFile::exists(path("bad") + ".part"));
    }
}

TEST_F(LocalTableTest, RecordsKeepInsertionOrderAndFieldOrder) {
    LocalTable table;
    make_table(table, {{"001", "张三", "100", "acc", "店"}, {"002", "李四"}, {"003", "王五", "7", "acc", "店"}});
    EXPECT_EQ(table.current_number(), 3);
    EXPECT_EQ(table.record_count(), 3);
    EXPECT_FALSE(table.append({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(table.record_count(), 3);

    table.close();
    ASSERT_TRUE(table.open(path(), kPassword));
    EXPECT_EQ(table.current_number(), 1);
    EXPECT_EQ(all_records(table), (QList<QStringList>{{"001", "张三", "100", "acc", "店"},
                                                      {"002", "李四", "", "", ""},
                                                      {"003", "王五", "7", "acc", "店"}}));
}

TEST_F(LocalTableTest, AppendAllWritesEveryRecordOrNone) {
    LocalTable table;
    make_table(table, {{"001"}});
    EXPECT_FALSE(table.append_all({{"002"}, {"1", "2", "3", "4", "5", "6"}}));
    EXPECT_TRUE(table.append_all({}));
    EXPECT_EQ(all_records(table), (QList<QStringList>{{"001", "", "", "", ""}}));

    ASSERT_TRUE(table.append_all({{"002", "李四"}, {"003"}}));
    EXPECT_EQ(table.current_number(), 3);
    EXPECT_EQ(table.current_record(), (QStringList{"003", "", "", "", ""}));
    EXPECT_EQ(table.record_count(), 3);
}

TEST_F(LocalTableTest, ReplaceAllLeavesTheNewRecordsOrTheOldOnes) {
    LocalTable table;
    make_table(table, {{"001"}, {"002"}});
    EXPECT_FALSE(table.replace_all({{"009"}, {"1", "2", "3", "4", "5", "6"}}));
    EXPECT_EQ(all_records(table), (QList<QStringList>{{"001", "", "", "", ""}, {"002", "", "", "", ""}}));
    ASSERT_TRUE(table.replace_all({{"009", "王五"}}));
    EXPECT_EQ(table.current_number(), 1);
    EXPECT_EQ(all_records(table), (QList<QStringList>{{"009", "王五", "", "", ""}}));
    ASSERT_TRUE(table.replace_all({}));
    EXPECT_EQ(table.record_count(), 0);
    EXPECT_EQ(table.current_number(), 0);
}

TEST_F(LocalTableTest, ModifyLeavesOmittedFieldsUnchanged) {
    LocalTable table;
    make_table(table, {{"001", "张三", "100", "acc", "店"}, {"002", "李四", "50", "acc", "店"}});
    ASSERT_TRUE(table.go_to(2));
    ASSERT_TRUE(table.modify({std::nullopt, QString("李四四"), std::nullopt}));
    ASSERT_TRUE(table.modify_field("卡片余额", "80"));
    EXPECT_FALSE(table.modify({"1", "2", "3", "4", "5", "6"}));
    EXPECT_FALSE(table.modify_field("没有", "x"));
    EXPECT_EQ(table.current_record(), (QStringList{"002", "李四四", "80", "acc", "店"}));

    LocalTable again;
    ASSERT_TRUE(again.open(path(), kPassword));
    EXPECT_EQ(all_records(again), (QList<QStringList>{{"001", "张三", "100", "acc", "店"},
                                                      {"002", "李四四", "80", "acc", "店"}}));
}

TEST_F(LocalTableTest, RemovingCloseUpTheNumbering) {
    LocalTable table;
    make_table(table, {{"1"}, {"2"}, {"3"}, {"4"}});
    ASSERT_TRUE(table.go_to(2));
    ASSERT_TRUE(table.remove_current());
    EXPECT_EQ(table.current_number(), 2);
    EXPECT_EQ(table.field(1), "3");
    EXPECT_EQ(table.record_count(), 3);
    ASSERT_TRUE(table.go_to(3));
    ASSERT_TRUE(table.remove_current());
    EXPECT_EQ(table.current_number(), 0);
    ASSERT_TRUE(table.append({"5"}));
    EXPECT_EQ(table.current_number(), 3);

    QStringList firsts;
    for (const QStringList& record : all_records(table))
        firsts << record[0];
    EXPECT_EQ(firsts, (QStringList{"1", "3", "5"}));
}

TEST_F(LocalTableTest, GoToAndSkipStayInsideTheTable) {
    LocalTable table;
    make_table(table, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
    ASSERT_TRUE(table.go_to(1));
    ASSERT_TRUE(table.skip(3));
    EXPECT_EQ(table.current_number(), 4);
    EXPECT_EQ(table.field(1), "4");
    ASSERT_TRUE(table.skip(-2));
    EXPECT_EQ(table.field(1), "2");
    EXPECT_FALSE(table.skip(4));
    EXPECT_EQ(table.current_number(), 0);
    EXPECT_FALSE(table.skip());
    EXPECT_FALSE(table.go_to(0));
    EXPECT_FALSE(table.go_to(6));
    ASSERT_TRUE(table.go_to(5));
    EXPECT_EQ(table.field("卡号"), "5");
}

TEST_F(LocalTableTest, ReadsByNumberAndName) {
    LocalTable table;
    make_table(table, {{"001", "张三", "100", "acc", "店"}});
    ASSERT_TRUE(table.go_to(1));
    EXPECT_EQ(table.field(2), "张三");
    EXPECT_EQ(table.field("卡片余额"), "100");
    EXPECT_EQ(table.field(5), "店");
    EXPECT_TRUE(table.error_text().isEmpty());
}

TEST_F(LocalTableTest, FailedReadsGiveEmptyAndSayWhy) {
    LocalTable filled;
    make_table(filled, {{"001", "张三"}});
    ASSERT_TRUE(LocalTable::create(path("empty"), "记事本表", {"日期", "内容"}, kPassword));
    LocalTable empty;
    ASSERT_TRUE(empty.open(path("empty"), kPassword));
    LocalTable closed;

    struct Case {
        const char* what;
        LocalTable& table;
        std::function<QString()> read;
        QString message;
    };
    const QList<Case> cases = {
        {"unknown name", filled, [&] { return filled.field("没有这个"); }, kNoField},
        {"number 0", filled, [&] { return filled.field(0); }, kNoField},
        {"number past the fields", filled, [&] { return filled.field(6); }, kNoField},
        {"empty table by name", empty, [&] { return empty.field("日期"); }, kNoTable},
        {"empty table by number", empty, [&] { return empty.field(1); }, kNoTable},
        {"closed table by name", closed, [&] { return closed.field("卡号"); }, kNoTable},
        {"closed table by number", closed, [&] { return closed.field(1); }, kNoTable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), QString()) << c.what;
        EXPECT_EQ(c.table.error_text(), c.message) << c.what;
    }
}


TEST_F(LocalTableTest, WritesAreSeenByAnotherOpening) {
    LocalTable writer;
    make_table(writer, {{"1"}});
    LocalTable reader;
    ASSERT_TRUE(reader.open(path(), kPassword));
    ASSERT_TRUE(writer.append({"2"}));
    EXPECT_EQ(reader.record_count(), 2);
    ASSERT_TRUE(reader.go_to(2));
    EXPECT_EQ(reader.field(1), "2");
}

TEST_F(LocalTableTest, CloseAllClosesEveryOpenTable) {
    ASSERT_TRUE(LocalTable::create(path("a"), "a", {"x"}, kPassword));
    ASSERT_TRUE(LocalTable::create(path("b"), "b", {"y"}, kPassword));
    LocalTable a, b;
    ASSERT_TRUE(a.open(path("a"), kPassword));
    ASSERT_TRUE(b.open(path("b"), kPassword));
    LocalTable::close_all();
    EXPECT_FALSE(a.is_open());
    EXPECT_FALSE(b.is_open());
    EXPECT_EQ(a.current_table_name(), QString());
    EXPECT_EQ(a.record_count(), 0);
    EXPECT_FALSE(a.append({"1"}));
}
} // namespace
