// The store's members against the real qelmar-server and, offline, the local 会员资料表.
#include "sales/member_store.h"

#include "data/server_link.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
const QStringList kFields{"卡号", "客户姓名", "授权账号", "授权门店"};

class MemberStore : public StoreTest {
protected:
    // Two members of the store among one of another store and one of another account.
    void seed(const std::function<bool(const QStringList&)>& add) {
        for (const QStringList& row : {QStringList{"001", "张三", "acct1", "总店"}, QStringList{"002", "李四", "acct1", "分店"},
                                       QStringList{"003", "王五", "acct1", "总店"}, QStringList{"004", "赵六", "acct2", "总店"}})
            ASSERT_TRUE(add(row));
    }

};
} // namespace

TEST_F(MemberStore, OnlineAndOfflineAgreeOnTheSameMembers) {
    seed([this](const QStringList& row) { return server.insert_row(kMembers, kFields, row); });
    seed([](const QStringList& row) { return seed_local_row(kMembers, kFields, row); });
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        session().offline = offline;
        const auto count = members::count(session());
        ASSERT_TRUE(count);
        EXPECT_EQ(*count, 2);
        const struct {
            const char* card;
            bool taken;
        } cases[] = {{"001", true}, {"003", true}, {"002", false}, {"004", false}, {"005", false}};
        for (const auto& c : cases)
            EXPECT_EQ(members::card_number_taken(session(), c.card), c.taken) << c.card;
    }
}

TEST_F(MemberStore, ALostLinkFailsTheCountAndTheCheck) {
    MessageRecorder recorder;
    server.stop();
    const auto count = members::count(session());
    ASSERT_FALSE(count);
    EXPECT_EQ(count.error().message, kConnectFailedMessage);
    EXPECT_TRUE(session().offline); // for the rest of the run
    session().offline = false;
    const auto taken = members::card_number_taken(session(), QStringLiteral("001"));
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().message, kConnectFailedMessage);
    EXPECT_TRUE(recorder.messages.isEmpty()); // the caller shows it
}

TEST(CardPassword, IsKeptAsTheHexTextOfItsHash) {
    EXPECT_TRUE(members::card_password_text(QString()).isEmpty());
    const QString stored = members::card_password_text(QStringLiteral("card-pass-1234"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(stored).hasMatch()) << stored.toStdString();
    EXPECT_NE(stored, members::card_password_text(QStringLiteral("card-pass-1234"))); // salted
    EXPECT_TRUE(members::card_password_matches(QStringLiteral("card-pass-1234"), stored));
    EXPECT_FALSE(members::card_password_matches(QStringLiteral("other"), stored));
}
