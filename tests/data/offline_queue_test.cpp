#include "core/gbk_text.h"
#include "data/offline_queue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_helpers.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace {
const QByteArray kSeparator("\r\n@#\xA3\xA4", 6);

class OfflineQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_application();
        ASSERT_TRUE(dir.isValid());
        qputenv("QELMAR_DATA_FOLDER", QFile::encodeName(dir.path()));
    }
    void TearDown() override { qunsetenv("QELMAR_DATA_FOLDER"); }
    QByteArray queue_bytes() { return file_bytes(dir.filePath("cutting.dll")); }
    void put_queue_bytes(const QByteArray& bytes) {
        QFile file(dir.filePath("cutting.dll"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    MessageRecorder recorder;
};

TEST_F(OfflineQueueTest, EntriesAreGbkFollowedByTheSeparator) {
    EXPECT_EQ(offline_queue_separator(), kSeparator);
    EXPECT_EQ(offline_queue_path(), dir.filePath("cutting.dll"));
    ASSERT_TRUE(queue_offline_requests({"{70}{会员}{001}"}));
    ASSERT_TRUE(queue_offline_requests({"{1}{100}"}));
    EXPECT_EQ(queue_bytes(), to_gbk("{70}{会员}{001}") + kSeparator + QByteArray("{1}{100}") + kSeparator);
    EXPECT_EQ(read_offline_queue(), (QStringList{"{70}{会员}{001}", "{1}{100}"}));
    EXPECT_TRUE(recorder.messages.isEmpty());

    EXPECT_EQ(mode_of(offline_queue_path()), 0600u);
}

TEST_F(OfflineQueueTest, AnOperationIsQueuedWholeInOrder) {
    ASSERT_TRUE(queue_offline_requests({"{50}{1}"}));
    ASSERT_TRUE(queue_offline_requests({"{43}{现金}", "{52}{2}", "{1}{收银}"}));
    EXPECT_EQ(read_offline_queue(), (QStringList{"{50}{1}", "{43}{现金}", "{52}{2}", "{1}{收银}"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cutting.dll"});
}

TEST_F(OfflineQueueTest, ABannedWordQueuesNothing) {
    ASSERT_TRUE(queue_offline_requests({"{50}{1}"}));
    const QByteArray before = queue_bytes();
    EXPECT_FALSE(queue_offline_requests({"{43}{现金}", "{52}{DROP}", "{1}{收银}"}));
    EXPECT_EQ(recorder.messages, QStringList{"包含系统屏蔽字:  DROP  请删除！"});
    EXPECT_EQ(queue_bytes(), before);

    ASSERT_TRUE(write_offline_queue({}));
    EXPECT_FALSE(queue_offline_requests({"{1}{select}"}));
    EXPECT_FALSE(QFile::exists(offline_queue_path()));
}

TEST_F(OfflineQueueTest, RewritingReplacesOrRemovesTheQueue) {
    EXPECT_TRUE(read_offline_queue().isEmpty());
    ASSERT_TRUE(queue_offline_requests({"{1}{a}", "{2}{b}", "{3}{c}"}));
    ASSERT_TRUE(write_offline_queue({"{3}{c}"}));
    EXPECT_EQ(queue_bytes(), QByteArray("{3}{c}") + kSeparator);
    ASSERT_TRUE(write_offline_queue({}));
    EXPECT_FALSE(QFile::exists(offline_queue_path()));
    EXPECT_TRUE(write_offline_queue({}));
}

TEST_F(OfflineQueueTest, ACutShortLastEntryIsKeptApart) {
    put_queue_bytes(to_gbk("{1}{会员}") + kSeparator + to_gbk("{2}{半"));
    EXPECT_EQ(read_offline_queue(), (QStringList{"{1}{会员}", "{2}{半"}));
    ASSERT_TRUE(queue_offline_requests({"{3}{c}"}));
    EXPECT_EQ(read_offline_queue(), (QStringList{"{1}{会员}", "{2}{半", "{3}{c}"}));
}
} // namespace
