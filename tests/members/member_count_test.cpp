/*
 * Checks member_count against the server, against the local tables and after the server has
 * stopped, switching roads through the offline flag in runtime().
 */
#include "members/member_count.h"

#include "data/global_objects.h"
#include "data/server_link.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace {
const QStringList kFields{"卡号", "客户姓名", "授权账号", "授权门店"};
}

TEST(MemberCount, CountsTheStoresMembersOnlineAndOffline) {
    test_application();
    TestServer server;
    ASSERT_TRUE(open_test_store(server));
    MessageRecorder recorder;
    // The third row belongs to another store, so counting without the store filter would give 3.
    for (const QStringList& row : {QStringList{"001", "张三", "acct1", "总店"}, QStringList{"002", "李四", "acct1", "总店"},
                                   QStringList{"003", "王五", "other", "别店"}})
        ASSERT_TRUE(server.insert_row(QStringLiteral("会员资料表"), kFields, row));
    EXPECT_EQ(member_count(), 2);

    // One local row of the store against two on the server: the differing counts show which side
    // answered.
    for (const auto& [account, store] : {std::pair{"acct1", "总店"}, std::pair{"other", "别店"}})
        ASSERT_TRUE(seed_local_row(QStringLiteral("会员资料表"), {{"授权账号", account}, {"授权门店", store}}));
    runtime().offline_mode = true;
    EXPECT_EQ(member_count(), 1);
    runtime().offline_mode = false;

    // The offline flag is off again by now, otherwise the local table would answer and the stopped
    // server go unnoticed.
    server.stop();
    EXPECT_EQ(member_count(), -1);
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
}
