// Freezing and unfreezing a card end to end against the real qelmar-server: the window's texts by
// state, the checks, the manager password, the records, and offline with the replay approved again.
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/card_freeze_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
// The order matters to the helpers: store_rows reads the store at index 4 and keeps the first
// three columns.
const QStringList kFields{"卡号", "状态", "冻结理由", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "类型"};

// Sets up two cards of the store under test, a card of another store and a manager whose password
// the windows ask for. Cards are written to the server and to the local table, so both start out
// equal.
class CardFreeze : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        add({"C1", "正常", "", "acct1", "总店"});
        add({"C2", "", "旧理由", "acct1", "总店"});
        // The same card number under the same account but in another store. It shows whether a
        // change is limited to its own store.
        add({"C1", "正常", "", "acct1", "别店"});
        // The employee row stores the hash of the password, while the tests type the clear text.
        ASSERT_TRUE(seed_local_row("员工表", {{"用户名", "boss"}, {"密码", hash_password("pw123")}, {"姓名", "老板"},
                                             {"职务", "管理"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    }
    void add(const QStringList& values) {
        ASSERT_TRUE(server.insert_row(kMembers, kFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kFields, values));
    }
    // Reads the card's state first and hands it to the window, which therefore shows the state at
    // the time of opening. After a change the card must be opened again to see the new one. Both
    // the lookup and the value inside it must be present before the double dereference.
    std::unique_ptr<CardFreezeWindow> open(const QString& number) {
        const auto state = card_freezes::state(session(), number);
        EXPECT_TRUE(state && *state);
        return std::make_unique<CardFreezeWindow>(session(), number, **state);
    }
    // The messages are cleared just before the click, so a check after this call sees only what
    // this attempt produced.
    void confirm(CardFreezeWindow& window, const QString& reason, const QString& password) {
        window.reason_field()->setText(reason);
        window.password_field()->setText(password);
        recorder.messages.clear();
        window.confirm_button()->click();
    }
    // Expects rows read with kFields and leaves out those of the other store.
    static QList<QStringList> store_rows(const QList<QStringList>& rows) {
        QList<QStringList> mine;
        for (const QStringList& row : rows)
            if (row[4] == QStringLiteral("总店"))
                mine << row.mid(0, 3);
        return mine;
    }

    MessageRecorder recorder;
};
} // namespace

// Takes C1 through freezing and unfreezing, with C2 unfrozen in between. The window has no choice
// of direction: the stored state alone decides which of the two is done.
TEST_F(CardFreeze, FreezesAndUnfreezesByTheCardsState) {
    auto window = open("C1");
    EXPECT_EQ(window->status_label()->text(), QStringLiteral("状态:正常"));
    EXPECT_EQ(window->prompt_label()->text(), QStringLiteral("确认要冻结么？请输入管理密码和理由"));
    EXPECT_EQ(window->hint_label()->text(), QStringLiteral("解冻卡片请再次打开此页面"));
    confirm(*window, "挂失", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kCardStateChangedMessage});
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // An odd (empty) state counts as frozen and is set to 正常; the reason box shows the stored one.
    window = open("C2");
    EXPECT_EQ(window->status_label()->text(), QStringLiteral("状态:冻结"));
    EXPECT_EQ(window->prompt_label()->text(), QStringLiteral("确认要解冻么？请输入管理密码和理由"));
    EXPECT_EQ(window->hint_label()->text(), QStringLiteral("冻结卡片请再次打开此页面！"));
    EXPECT_EQ(window->reason_field()->text(), QStringLiteral("旧理由"));
    confirm(*window, "找回", "pw123");
    EXPECT_EQ(recorder.messages, QStringList{kCardStateChangedMessage});

    // The reopened window reads the card afresh, so the reason shown proves that the freeze was
    // stored.
    window = open("C1");
    EXPECT_EQ(window->reason_field()->text(), QStringLiteral("挂失"));
    confirm(*window, "已找回", "pw123");
    const QList<QStringList> cards{{"C1", "正常", "已找回"}, {"C2", "正常", "找回"}};
    EXPECT_EQ(store_rows(server.rows(kMembers, kFields)), cards);
    EXPECT_EQ(store_rows(local_rows(kMembers, kFields)), cards);
    // The other store's C1 was inserted third and must be unchanged.
    EXPECT_EQ(server.rows(kMembers, kFields).at(2), (QStringList{"C1", "正常", "", "acct1", "别店"}));
    // The log tells the direction as well: C2, whose state was empty, is logged as unfrozen. The
    // amount is 0 because no money moves.
    EXPECT_EQ(server.rows("操作日志表", kLogFields),
              (QList<QStringList>{{"冻结会员卡-卡号:C1  理由:挂失", "0", "冻结会员卡"},
                                  {"解冻会员卡-卡号:C2  理由:找回", "0", "解冻会员卡"},
                                  {"解冻会员卡-卡号:C1  理由:已找回", "0", "解冻会员卡"}}));
}

// The first half goes through the window's checks, one further with each attempt; the second half
// sends requests directly, to see the server refuse them by itself.
TEST_F(CardFreeze, ChecksInOrderChangeNothing) {
    auto window = open("C1");
    confirm(*window, "", "");
    EXPECT_EQ(recorder.messages, QStringList{"请输入理由！"});
    confirm(*window, "挂失", "");
    EXPECT_EQ(recorder.messages, QStringList{"请输入管理员密码！"});
    confirm(*window, "挂失", "wrong");
    EXPECT_EQ(recorder.messages, QStringList{"管理密码输入错误！"});
    // After a wrong password the button must work again, so that the user can retry in the same
    // window.
    EXPECT_TRUE(window->confirm_button()->isEnabled());
    // Without the manager's approval, with an odd state or for an unknown card the server refuses.
    disconnect_server();
    // The values are valid here and the connection is new, so the lack of approval is what gets
    // this request refused.
    EXPECT_FALSE(send_without_reply(session(), command::set_card_state, {{"状态", "冻结"}, {"冻结理由", "x"}, {"卡号", "C1"}}));
    ASSERT_TRUE(approve_manager("pw123"));
    // With the approval given, the state is the only thing left to refuse: 停用 is neither 正常 nor
    // 冻结.
    EXPECT_FALSE(send_without_reply(session(), command::set_card_state, {{"状态", "停用"}, {"冻结理由", "x"}, {"卡号", "C1"}}));
    const auto gone = send_without_reply(session(), command::set_card_state, {{"状态", "冻结"}, {"冻结理由", "x"}, {"卡号", "C9"}});
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message, QStringLiteral("未找到该卡片，可能已经修改或者不存在了！"));
    EXPECT_EQ(store_rows(server.rows(kMembers, kFields)).first(), (QStringList{"C1", "正常", ""}));
    EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
}

TEST_F(CardFreeze, OfflineFreezeIsReplayedAfterTheManagerApprovesAgain) {
    session().offline = true;
    auto window = open("C1");
    confirm(*window, "挂失", "pw123");
    ASSERT_EQ(recorder.messages, QStringList{kCardStateChangedMessage});
    EXPECT_EQ(store_rows(local_rows(kMembers, kFields)).first(), (QStringList{"C1", "冻结", "挂失"}));
    EXPECT_EQ(local_rows("操作日志表", kLogFields), (QList<QStringList>{{"冻结会员卡-卡号:C1  理由:挂失", "0", "冻结会员卡"}}));
    // The freeze is queued as one operation made of two requests. The second is the state change
    // as it will be sent: the request number, then each value in its own braces, ending with the
    // card number.
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    ASSERT_EQ(queue[0].size(), 2);
    EXPECT_EQ(queue[0][1], QStringLiteral("{62}{acct1}{总店}{冻结}{挂失}{acct1}{总店}{C1}"));

    // Counts how often the replay asks for the manager. Once is expected: the approval given
    // offline does not carry over to the server.
    int asked = 0;
    const SyncReport report = replay_with_approval(QStringLiteral("pw123"), asked);
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(store_rows(server.rows(kMembers, kFields)).first(), (QStringList{"C1", "冻结", "挂失"}));
}
