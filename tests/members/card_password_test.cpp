// The card password change end to end against the real qelmar-server: only salted hashes on the
// server, in the local row and in the queue; a typed current password is checked; offline replay.
#include "core/gbk_text.h"
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_password_window.h"
#include "sales/member_store.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
// The order matters: stored() finds the store at position 3 and returns the password at position
// 1.
const QStringList kFields{"卡号", "卡密码", "授权账号", "授权门店"};

// Card K1 exists in two stores with different passwords, on the server and in the local table, so
// a change made for 总店 can be shown to leave 别店 alone. Salted hashes cannot be compared with a
// fixed expected text, so the tests ask card_password_matches instead.
class CardPassword : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        add({"K1", members::card_password_text("1111"), "acct1", "总店"});
        add({"K1", members::card_password_text("9999"), "acct1", "别店"});
        // The manager's password is kept locally as a hash too; the offline test types pw123 while
        // the session is offline.
        ASSERT_TRUE(seed_local_row("员工表", {{"用户名", "boss"}, {"密码", hash_password("pw123")}, {"姓名", "老板"},
                                             {"职务", "管理"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    }
    void add(const QStringList& values) {
        ASSERT_TRUE(server.insert_row(kMembers, kFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kFields, values));
    }
    // Each call opens a fresh window. The messages are cleared after the fields are filled and
    // just before the click, so the recorder holds only what confirming reported.
    void change(const QString& new_password, const QString& current, const QString& manager) {
        CardPasswordWindow window(session(), "K1");
        window.new_password_field()->setText(new_password);
        window.current_password_field()->setText(current);
        window.manager_password_field()->setText(manager);
        recorder.messages.clear();
        window.confirm_button()->click();
    }
    // Returns the password of the first row of the given store, or an empty string if the store
    // has no row. The card number would not do as a key, since both stores have a K1.
    static QString stored(const QList<QStringList>& rows, const QString& store = QStringLiteral("总店")) {
        for (const QStringList& row : rows)
            if (row[3] == store)
                return row[1];
        return {};
    }
    QString server_password(const QString& store = QStringLiteral("总店")) { return stored(server.rows(kMembers, kFields), store); }
    QString local_password() { return stored(local_rows(kMembers, kFields)); }

    MessageRecorder recorder;
};
} // namespace

TEST_F(CardPassword, ChecksInOrderAndAWrongCurrentPasswordChangeNothing) {
    const QString before = server_password();
    // Each case gets past the checks before it and fails at the next one: no new password, then no
    // manager password, then a wrong one, and last 1112 typed as the current password where 1111
    // is stored.
    const QList<QPair<QStringList, QString>> cases{
        {{"", "", "pw123"}, "请输入新卡片密码！"},
        {{"2222", "", ""}, "修改卡片密码，必须输入管理密码！"},
        {{"2222", "", "bad"}, "管理密码输入错误！"},
        {{"2222", "1112", "pw123"}, kWrongCardPasswordMessage},
    };
    for (const auto& [typed, message] : cases) {
        change(typed[0], typed[1], typed[2]);
        EXPECT_EQ(recorder.messages, QStringList{message}) << message.toStdString();
    }
    EXPECT_EQ(server_password(), before);
    // A clear password is refused by the server itself.
    ASSERT_TRUE(approve_manager("pw123"));
    // The manager has just been approved, so a missing approval cannot be the reason for this
    // refusal.
    EXPECT_FALSE(send_without_reply(session(), command::change_card_password, {{"卡密码", "2222"}, {"卡号", "K1"}, {"原卡片密码", ""}}));
    EXPECT_EQ(server_password(), before);
}

TEST_F(CardPassword, OnlyHashesAreStoredAndNoReplyHoldsThem) {
    // Round one types the current password 1111 and stores 22221111. Round two leaves the current
    // password empty and still succeeds, storing 2222: an empty field skips that check.
    for (const QString& current : {QStringLiteral("1111"), QString()}) {
        change("2222" + current, current, "pw123");
        EXPECT_EQ(recorder.messages, QStringList{kCardPasswordChangedMessage});
        EXPECT_TRUE(members::card_password_matches("2222" + current, server_password()));
        EXPECT_TRUE(members::card_password_matches("2222" + current, local_password()));
        EXPECT_FALSE(server_password().contains("2222"));
    }
    // 22221111 was replaced in round two, so it now counts as a wrong current password and 2222
    // stays.
    change("3333", "22221111", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kWrongCardPasswordMessage});
    EXPECT_TRUE(members::card_password_matches("2222", server_password()));
    EXPECT_TRUE(members::card_password_matches("9999", server_password("别店")));
    for (const int command : {command::member_list, command::renewal_card, command::member_card}) {
        const auto reply = query_once(session(), command, {{"卡号", "K1"}});
        ASSERT_TRUE(reply);
        // The field name itself must be absent from the reply, not merely have an empty value.
        EXPECT_FALSE(reply->fields().contains(QStringLiteral("卡密码"))) << command;
    }
}

TEST_F(CardPassword, OfflineTheLocalHashChecksAndTheQueueHoldsNoTypedText) {
    session().offline = true;
    // The refused attempt comes first: it must leave 1111 in place for the next change and add
    // nothing to the queue, which is expected to hold one entry.
    change("5555", "1112", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kWrongCardPasswordMessage});
    change("5555", "1111", "pw123");
    ASSERT_EQ(recorder.messages, QStringList{kCardPasswordChangedMessage});
    EXPECT_TRUE(members::card_password_matches("5555", local_password()));
    const QString queue = from_gbk(file_bytes(offline_queue_path()));
    // As a field value: the hex of a hash may hold the same digits by chance.
    EXPECT_FALSE(queue.contains("{5555}"));
    EXPECT_FALSE(queue.contains("{1111}"));
    const QList<QStringList> entries = read_offline_queue();
    ASSERT_EQ(entries.size(), 1);
    // The entry ends with the card number and an empty last value, so the current password that
    // was typed offline is not carried to the replay.
    EXPECT_TRUE(entries[0][0].endsWith(QStringLiteral("{K1}{}"))) << entries[0][0].toStdString();

    session().offline = false;
    disconnect_server();
    // The callback gives the replay its manager approval and reports success only if a reply came
    // and its 姓名 is not empty.
    const SyncReport report = synchronise_offline_queue(session(), [] {
        const auto reply = approve_manager(QStringLiteral("pw123"));
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    });
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    EXPECT_TRUE(members::card_password_matches("5555", server_password()));
}
