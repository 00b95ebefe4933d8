/*
 * Runs the offline queue against a real file in a fresh temporary folder, checking both the raw
 * bytes on disk and what the readers make of them. The fixture points QELMAR_DATA_FOLDER at that
 * folder before a test touches the queue, so the queue file and the replay marker beside it both
 * land there. Tests write through queue_offline_requests or put bytes down directly with put_file,
 * then read back through read_offline_queue or read_offline_operations.
 */
#include "core/gbk_text.h"
#include "data/offline_queue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_helpers.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace {
// The length is given because these are raw bytes: the last two are the GBK code of the full-width
// ￥. The two separators differ only in their fourth byte, # or &.
const QByteArray kSeparator("\r\n@#\xA3\xA4", 6);
const QByteArray kInnerSeparator("\r\n@&\xA3\xA4", 6);

class OfflineQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        qputenv("QELMAR_DATA_FOLDER", QFile::encodeName(dir.path()));
    }
    void TearDown() override { qunsetenv("QELMAR_DATA_FOLDER"); }
    QByteArray queue_bytes() { return file_bytes(dir.filePath("cutting.dll")); }
    void put_file(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A new fixture object is made for each test, so no queue carries over. The folder is deleted
    // after TearDown has run.
    QTemporaryDir dir;
};

TEST_F(OfflineQueueTest, AnOperationIsOneEntryOfItsRequests) {
    EXPECT_EQ(offline_queue_separator(), kSeparator);
    EXPECT_EQ(offline_queue_path(), dir.filePath("cutting.dll"));
    ASSERT_TRUE(queue_offline_requests({"{70}{会员}{001}", "{1}{100}"}));
    ASSERT_TRUE(queue_offline_requests({"{43}{现金}"}));
    // The inner separator stands between the requests of one operation, while the outer one also
    // follows the last entry, so a later operation can simply be appended.
    EXPECT_EQ(queue_bytes(), to_gbk("{70}{会员}{001}") + kInnerSeparator + "{1}{100}" + kSeparator
                                 + to_gbk("{43}{现金}") + kSeparator);
    EXPECT_EQ(read_offline_queue(), (QList<QStringList>{{"{70}{会员}{001}", "{1}{100}"}, {"{43}{现金}"}}));
    EXPECT_EQ(mode_of(offline_queue_path()), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cutting.dll"});
}

TEST_F(OfflineQueueTest, AnOperationSentOnceKeepsItsRequestId) {
    // Starts with a zero byte and holds bytes that are not text, which is why the entry stores the
    // id as hex digits.
    const QByteArray id = QByteArray::fromHex("00ff10ab");
    ASSERT_TRUE(queue_offline_requests({"{43}{现金}", "{1}{40}"}, id));
    ASSERT_TRUE(queue_offline_requests({"{1}{50}"}));
    EXPECT_EQ(queue_bytes(), to_gbk("请求编号:00ff10ab") + kInnerSeparator + "{43}" + to_gbk("{现金}") + kInnerSeparator
                                 + "{1}{40}" + kSeparator + "{1}{50}" + kSeparator);
    const QList<QueuedOperation> operations = read_offline_operations();
    ASSERT_EQ(operations.size(), 2);
    EXPECT_EQ(operations[0].requests, (QStringList{"{43}{现金}", "{1}{40}"}));
    EXPECT_EQ(operations[0].request_id, id);
    EXPECT_EQ(operations[1].requests, QStringList{"{1}{50}"});
    EXPECT_TRUE(operations[1].request_id.isEmpty());
    // The plain reader leaves the id part out, so its callers see requests only.
    EXPECT_EQ(read_offline_queue(), (QList<QStringList>{{"{43}{现金}", "{1}{40}"}, {"{1}{50}"}}));
}

TEST_F(OfflineQueueTest, ARefusedRequestQueuesNothingOfItsOperation) {
    const struct {
        QString request;
        QString message;
    } cases[] = {
        {"{52}{DROP}", "包含系统屏蔽字:  DROP  请删除！"},
        {"{52}{第一行\r\n@#￥第二行}", "内容不能包含“@#￥”"},
        {"{52}{第一行\r\n@&￥第二行}", "内容不能包含“@&￥”"},
        {"{52}{王𠮷}", "请求包含无法保存的字符：𠮷"},
    };
    for (const auto& c : cases) {
        QFile::remove(offline_queue_path());
        // The bad request comes second, so a queue that wrote requests as it checked them would
        // leave the first one behind.
        const auto refused = queue_offline_requests({"{43}{现金}", c.request});
        ASSERT_FALSE(refused) << c.message.toStdString();
        EXPECT_EQ(refused.error().message, c.message);
        EXPECT_FALSE(QFile::exists(offline_queue_path())) << c.message.toStdString();

        // Same refusal with a queue already present: its bytes must stay as they were.
        ASSERT_TRUE(queue_offline_requests({"{50}{1}"}));
        const QByteArray before = queue_bytes();
        EXPECT_FALSE(queue_offline_requests({"{43}{现金}", c.request, "{1}{收银}"}));
        EXPECT_EQ(queue_bytes(), before) << c.message.toStdString();
    }
}

// The queue of earlier front desks holds one request an entry, and may have been cut short outside
// the program.
TEST_F(OfflineQueueTest, AnEntryWithoutTheInnerSeparatorIsOneRequest) {
    put_file("cutting.dll", to_gbk("{1}{会员}") + kSeparator + "{2}{b}" + kSeparator + to_gbk("{3}{半"));
    EXPECT_EQ(read_offline_queue(), (QList<QStringList>{{"{1}{会员}"}, {"{2}{b}"}, {"{3}{半"}}));
    // The cut entry has no closing separator. Appending has to end it first, or {4}{c} would run
    // into the broken third request.
    ASSERT_TRUE(queue_offline_requests({"{4}{c}", "{5}{d}"}));
    EXPECT_EQ(read_offline_queue(),
              (QList<QStringList>{{"{1}{会员}"}, {"{2}{b}"}, {"{3}{半"}, {"{4}{c}", "{5}{d}"}}));
}

// An id left by a replay that died after removing its queue must not name the entries of a new queue.
TEST_F(OfflineQueueTest, ANewQueueDropsALeftOverReplayId) {
    EXPECT_EQ(sync_marker_path(), dir.filePath("cutting.dll.sync"));
    put_file("cutting.dll.sync", "left-over");
    ASSERT_TRUE(queue_offline_requests({"{1}{a}"}));
    EXPECT_FALSE(QFile::exists(sync_marker_path()));

    // Now the queue from the step above exists, so the marker may belong to a replay of it and has
    // to stay.
    put_file("cutting.dll.sync", "under-way");
    ASSERT_TRUE(queue_offline_requests({"{2}{b}"}));
    EXPECT_EQ(file_bytes(sync_marker_path()), "under-way");
}
} // namespace
