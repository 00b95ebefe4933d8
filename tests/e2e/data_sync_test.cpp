// Replaying the offline queue against the real qelmar-server.
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"

#include "support/message_recorder.h"
#include "support/test_server.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class DataSync : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_test_store(server));
    }
    void TearDown() override { disconnect_server(); }
    QStringList actions() {
        QStringList result;
        for (const QStringList& row : server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}))
            result << row[0];
        return result;
    }
    TestServer server;
    MessageRecorder recorder;
};
} // namespace

TEST_F(DataSync, ReplaysTheQueueInOrderAndRemovesIt) {
    ASSERT_TRUE(write_offline_queue({log_line(QStringLiteral("一")), log_line(QStringLiteral("二")),
                                     log_line(QStringLiteral("三"))}));
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::Done);
    EXPECT_EQ(actions(), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(recorder.messages.last(), QStringLiteral("数据同步完成！"));
    EXPECT_FALSE(QFile::exists(offline_queue_path()));
    EXPECT_FALSE(QFile::exists(sync_marker_path()));
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::NothingToDo);
}

TEST_F(DataSync, RefusedEntryStopsAndNothingIsLostOrAppliedTwice) {
    const QString bad = build_request_text(1, identity_fields()); // wrong field count
    ASSERT_TRUE(write_offline_queue({log_line(QStringLiteral("一")), bad, log_line(QStringLiteral("三"))}));
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::Stopped);
    EXPECT_EQ(actions(), QStringList{"一"});
    EXPECT_TRUE(recorder.messages.last().startsWith(QStringLiteral("数据同步失败：第2条")));
    EXPECT_EQ(read_offline_queue().size(), 3); // kept for the next try

    // A second try after the entry was mended: the first entry is not applied again.
    ASSERT_TRUE(write_offline_queue({log_line(QStringLiteral("一")), log_line(QStringLiteral("二")),
                                     log_line(QStringLiteral("三"))}));
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::Done);
    EXPECT_EQ(actions(), (QStringList{"一", "二", "三"}));
}

TEST_F(DataSync, ServerGoneMidwayKeepsTheQueue) {
    ASSERT_TRUE(write_offline_queue({log_line(QStringLiteral("一"))}));
    server.stop();
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::Stopped);
    EXPECT_EQ(read_offline_queue().size(), 1);
    EXPECT_TRUE(QFile::exists(sync_marker_path()));
}

TEST_F(DataSync, PrivilegedEntryWaitsForTheManagerPassword) {
    const QString a = runtime().store_account, s = runtime().store_name;
    const QString registration = build_request_text(
        224, {a, s, QStringLiteral("new1"), QStringLiteral("pw"), QStringLiteral("新人"), QStringLiteral("员工"), a, s});
    ASSERT_TRUE(write_offline_queue({log_line(QStringLiteral("一")), registration}));
    EXPECT_EQ(synchronise_offline_queue(), SyncResult::Stopped);
    int asked = 0;
    const auto approve = [&] {
        ++asked;
        const auto reply = approve_manager(QStringLiteral("pw123"));
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    };
    EXPECT_EQ(synchronise_offline_queue(approve), SyncResult::Done);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(actions(), QStringList{"一"});
    EXPECT_EQ(server.rows(QStringLiteral("员工表"), {QStringLiteral("用户名")}).size(), 2);
}
