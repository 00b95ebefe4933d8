#include "members/member_count.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"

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
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(log_in_test_store(server));
    MessageRecorder recorder;
    for (const QStringList& row : {QStringList{"001", "张三", "acct1", "总店"}, QStringList{"002", "李四", "acct1", "总店"},
                                   QStringList{"003", "王五", "other", "别店"}})
        ASSERT_TRUE(server.insert_row(QStringLiteral("会员资料表"), kFields, row));
    EXPECT_EQ(member_count(), 2);

    ASSERT_TRUE(ensure_data_folders() && define_local_tables());
    LocalTable members;
    ASSERT_TRUE(members.open(local_table_path(QStringLiteral("会员资料表")), table_password()));
    QStringList mine(23), theirs(23);
    mine[18] = QStringLiteral("acct1"), mine[19] = QStringLiteral("总店");
    theirs[18] = QStringLiteral("other"), theirs[19] = QStringLiteral("别店");
    ASSERT_TRUE(members.append(mine) && members.append(theirs));
    members.close();
    runtime().offline_mode = true;
    EXPECT_EQ(member_count(), 1);
    runtime().offline_mode = false;

    server.stop();
    EXPECT_EQ(member_count(), -1);
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
}
