// The storage's selects on SQLite give every value as the QtSql road gives it: NULL, integers, floats,
// texts, GBK texts, blobs, large values, bound values of each kind, empty results and failures.
#include "server/storage.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs each select twice on one SQLite file, through Storage and through a plain QSqlQuery on a
// second connection, and requires the same field names, texts and nulls. SetUp lets Storage create
// the file and the table before the plain connection opens it; plain_rows gives the reference
// result and expect_same compares the two. The later tests leave the comparison and check what
// Storage promises by itself: failures that don't spoil the next select, writes refused while it
// is read-only, and no read left open after an answer.
class StorageReads : public testing::Test {
protected:
    void SetUp() override {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they must
        // outlast SetUp. The application is made once and then serves the later tests too.
        static int argc = 1;
        static char name[] = "storage_reads_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // the SQL drivers are plugins
        ASSERT_TRUE(dir_.isValid());
        config_.database = dir_.filePath(QStringLiteral("server.sqlite"));
        storage_ = Storage::open(config_, nullptr);
        ASSERT_TRUE(storage_);
        // The column types matter: SQLite turns a number put into `a` into text and a numeric text
        // put into `b` into an integer, while `c`, having no type, keeps what it is given.
        ASSERT_TRUE(storage_->execute(QStringLiteral("CREATE TABLE t (_id INTEGER PRIMARY KEY, a TEXT, b INTEGER, c)")));
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kPlain);
        plain.setDatabaseName(config_.database);
        ASSERT_TRUE(plain.open());
    }
    void TearDown() override {
        // The handle is a temporary that is gone by the end of this line, so the connection has no
        // user left when it is removed.
        QSqlDatabase::database(kPlain).close();
        QSqlDatabase::removeDatabase(kPlain);
    }

    // The rows as QtSql reads them, with the field names it gives.
    static RecordSet plain_rows(const QString& sql, const QVariantList& binds = {}) {
        QSqlQuery query(QSqlDatabase::database(kPlain));
        EXPECT_TRUE(query.prepare(sql)) << sql.toStdString();
        for (qsizetype i = 0; i < binds.size(); ++i)
            query.bindValue(int(i), binds[i]);
        EXPECT_TRUE(query.exec()) << sql.toStdString();
        // The names come from the query's record, so they are there even when the result has no
        // rows.
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << query.record().fieldName(i);
        QList<QStringList> rows;
        while (query.next()) {
            QStringList row;
            // A NULL becomes a null QString and an empty text an empty one, a difference
            // expect_same looks at.
            for (int i = 0; i < fields.size(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
        return RecordSet(fields, rows);
    }

    static void expect_same(const RecordSet& read, const RecordSet& plain, const QString& what) {
        EXPECT_EQ(read.fields(), plain.fields()) << what.toStdString();
        // Fatal, because the loops below index both results by the row count of the first.
        ASSERT_EQ(read.rows().size(), plain.rows().size()) << what.toStdString();
        for (qsizetype r = 0; r < read.rows().size(); ++r)
            for (qsizetype c = 0; c < read.rows()[r].size(); ++c) {
                EXPECT_EQ(read.rows()[r][c], plain.rows()[r][c]) << what.toStdString() << " " << c;
                // Qt treats a null and an empty string as equal, so the comparison above can't
                // tell NULL from ''.
                EXPECT_EQ(read.rows()[r][c].isNull(), plain.rows()[r][c].isNull()) << what.toStdString();
            }
    }

    static constexpr const char* kPlain = "storage-reads-plain";
    // Members are destroyed in reverse order, so the storage closes its file before the temporary
    // directory is deleted.
    QTemporaryDir dir_;
    StorageConfig config_;
    std::unique_ptr<Storage> storage_;
};

TEST_F(StorageReads, ValuesReadAsQtSqlReadsThem) {
    // The values sit at the edges of each kind: the largest 64-bit integer, floats whose text
    // depends on how they are formatted, blobs that are and aren't valid UTF-8, a text of a
    // million characters. The aliases test names, among them one with a doubled quote, which
    // stands for a"b. No expected texts are written down, since the plain query supplies them.
    const char* const expressions[] = {
        "NULL", "0", "-42", "9223372036854775807", "1.5", "0.1 + 0.2", "1e20", "1e-7", "-0.0", "100.0", "''", "'abc'",
        "'总店'", "'会员卡 ￥12.5【签名】'", "'😀'", "x'00ff41'", "x'e4bda0'", "x''", "CAST('12' AS INTEGER)",
        "printf('%.*c', 1000000, 'x')", "1 AS \"名称\"", "2 AS \"a\"\"b\"", "COUNT(*)", "typeof(1.0)",
    };
    for (const char* expression : expressions) {
        const QString sql = QStringLiteral("SELECT %1").arg(QString::fromUtf8(expression));
        const auto read = storage_->select(sql);
        ASSERT_TRUE(read) << expression;
        expect_same(*read, plain_rows(sql), sql);
    }
}

TEST_F(StorageReads, BoundValuesAsQtSqlBindsThem) {
    // Among them are a text with a NUL inside, one of 600,000 UTF-8 bytes, integers too large for
    // an int, and byte arrays that are null and empty.
    const QVariantList binds{QStringLiteral("x"), QStringLiteral("总店"), QStringLiteral("😀 卡"), QStringLiteral(""),
                             QString::fromUtf8("a\0b", 3), QString(200000, u'总'), QVariant(), qint64(1) << 40, 7, true, 2.5,
                             QByteArray("\0\xff", 2), QByteArray(), QByteArray(""), 4000000000u};
    // Only the two bare question marks are placeholders. Those inside quotes belong to a text or a
    // name, so a count of all the ? characters would ask for too many values.
    const QString sql = QStringLiteral("SELECT ?, '?', \"?\", typeof(?) AS \"x?\"");
    for (const QVariant& bind : binds) {
        const auto read = storage_->select(sql, {bind, bind});
        ASSERT_TRUE(read) << bind.typeName();
        expect_same(*read, plain_rows(sql, {bind, bind}), QString::fromLatin1(bind.typeName()));
    }
    // The absent text is stored as the empty one, as in every write.
    const auto absent = storage_->select(sql, {QString(), QString()});
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->rows().first().first(), QStringLiteral(""));
    // typeof tells what was really bound: a NULL would give "null". The isNull check is needed
    // besides the comparison with "", which a null string would pass too.
    EXPECT_EQ(absent->rows().first().last(), QStringLiteral("text"));
    EXPECT_FALSE(absent->rows()[0][0].isNull());
}

TEST_F(StorageReads, RowsOfATableIntegersAndTextsEmptyResults) {
    // The three inserts make the column types show. The text 007 stays 007 in `a` and `c` but
    // becomes 7 in `b`, the number 7 becomes a text in `a`, and x1 remains a text in the integer
    // column.
    ASSERT_TRUE(storage_->execute(QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"),
                                  {QStringLiteral("007"), QStringLiteral("007"), QStringLiteral("007")}));
    ASSERT_TRUE(storage_->execute(QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"), {7, 7, 7}));
    ASSERT_TRUE(storage_->execute(QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"),
                                  {QStringLiteral("门店"), QStringLiteral("x1"), 1.25}));
    // Grouping by `b` gives 7 twice and x1 once. SUM(c) counts the text 007 as 7, so 7 + 7 + 1.25
    // is 15.25, and AVG(b) counts x1 as 0, which makes it 14 / 3.
    const struct {
        const char* sql;
        QVariantList binds;
    } cases[] = {
        {"SELECT a, b, c FROM t ORDER BY _id", {}},
        {"SELECT \"a\", \"b\" FROM t WHERE a = ? ORDER BY _id", {QStringLiteral("门店")}},
        {"SELECT a FROM t WHERE a = ?", {QStringLiteral("absent")}},
        {"SELECT b, COUNT(*) FROM t GROUP BY b ORDER BY b", {}},
        {"SELECT SUM(c), AVG(b), MAX(a) FROM t", {}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const auto read = storage_->select(sql, c.binds);
        ASSERT_TRUE(read) << c.sql;
        expect_same(*read, plain_rows(sql, c.binds), sql);
    }
    const auto empty = storage_->select(QStringLiteral("SELECT a, b FROM t WHERE _id < 0"));
    ASSERT_TRUE(empty);
    // A result without rows still succeeds and names its fields, unlike a failure.
    EXPECT_EQ(empty->fields(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(empty->record_count(), 0);
}

TEST_F(StorageReads, FailuresAreNoRows) {
    // SQLite by itself would let some of these pass: it reads a missing value as NULL and compiles
    // only the first of two statements. Here a wrong number of values or a second statement has to
    // fail, not give a result that looks right.
    const struct {
        const char* sql;
        QVariantList binds;
    } cases[] = {
        {"SELECT nothing FROM t", {}},
        {"SELECT a FROM t WHERE a = ?", {}},
        {"SELECT a FROM t", {QStringLiteral("one too many")}},
        {"SELECT 1; SELECT 2", {}},
        {"SELECT CAST(1 AS", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(storage_->select(QString::fromUtf8(c.sql), c.binds)) << c.sql;
        EXPECT_FALSE(storage_->last_error().isEmpty()) << c.sql;
        // The failure leaves the statement kept and usable.
        EXPECT_TRUE(storage_->select(QStringLiteral("SELECT 1"))) << c.sql;
    }
}

// A statement that writes is refused on the read road, and runs on the write road.
TEST_F(StorageReads, WritesThroughSelectOnlyOnTheWriteRoad) {
    // RETURNING makes the insert give rows, so it can come in through select like a query.
    const QString sql = QStringLiteral("INSERT INTO t (a) VALUES (?) RETURNING a");
    storage_->set_read_only(true);
    EXPECT_FALSE(storage_->select(sql, {QStringLiteral("w")}));
    // Tells this refusal from an ordinary failure, so that a caller can run the statement again
    // where writing is allowed.
    EXPECT_TRUE(storage_->write_wanted());
    storage_->set_read_only(false);
    ASSERT_TRUE(storage_->begin());
    const auto written = storage_->select(sql, {QStringLiteral("w")});
    ASSERT_TRUE(written);
    EXPECT_EQ(written->rows(), (QList<QStringList>{{QStringLiteral("w")}}));
    // The transaction's own write is read back, and gone with its rollback.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM t WHERE a = ?");
    // The count is 1, not 2, so the refused attempt before it stored nothing.
    EXPECT_EQ(storage_->select(count, {QStringLiteral("w")})->rows().first().first(), QStringLiteral("1"));
    storage_->rollback();
    EXPECT_EQ(storage_->select(count, {QStringLiteral("w")})->rows().first().first(), QStringLiteral("0"));
}

// A select holds no read of the database once it has answered: the whole log can be checkpointed.
TEST_F(StorageReads, ASelectEndsItsRead) {
    ASSERT_TRUE(storage_->execute(QStringLiteral("INSERT INTO t (a) VALUES ('x'), ('y')")));
    // The first storage stays open after this select, so a statement left unfinished would still
    // hold its read during the checkpoint below.
    ASSERT_TRUE(storage_->select(QStringLiteral("SELECT a FROM t ORDER BY _id")));
    const std::unique_ptr<Storage> other = Storage::open(config_, nullptr);
    ASSERT_TRUE(other);
    // A TRUNCATE checkpoint can finish only when no other connection still reads from the log. The
    // first column of its answer is the busy flag: 0 when it ran to the end, 1 when it was
    // blocked.
    const auto checkpoint = other->select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(checkpoint);
    EXPECT_EQ(checkpoint->rows().first().first(), QStringLiteral("0")) << "a reader kept the log busy";
}
} // namespace
