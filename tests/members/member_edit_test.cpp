// The member record edit end to end against the real qelmar-server: the fill on both roads, the checks,
// the manager password, the record and the log texts, a card changed meanwhile, and offline with the
// replay approved again.
#include "app/date_field.h"
#include "core/password_hash.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "members/member_edit_window.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/store_test.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
const QString kMembers = QStringLiteral("会员资料表");
// The tests pick cells by position in this list: 2 is the customer name, 5 the balance, 6 the
// points.
const QStringList kFields{"卡号", "卡名称", "客户姓名", "客户手机号", "客户生日", "卡片余额", "积分",
                          "办理日期", "到期日期",  "包含项目", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "类型"};
// The birthday is seeded as 1990年05月06日 but logged as 1990年5月6日, so this text follows the window's
// date form and not the raw row. Each item reads name:count& and ends with 丨.
const QString kBefore = QStringLiteral(
    "修改前客户姓名:张三 修改前客户手机号:13800000000 修改前客户生日:1990年5月6日 修改前余额:100 修改前积分:5 "
    "修改前办理日期:2024年1月2日 修改前到期日期:2027年1月2日 修改前包含项目:洗浴:10&丨搓背:2&丨");

// Each test starts with card C1 on the server and in the local table, and with a local manager row
// whose password is pw123.
class MemberEdit : public StoreTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function; this wrapper ends
        // the set-up here as well, so no rows are added to a broken store.
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        add({"C1", "金卡", "张三", "13800000000", "1990年05月06日", "100", "5", "2024年1月2日", "2027年1月2日",
             "洗浴:10&丨搓背:2&丨", "acct1", "总店"});
        // The same card number in another store. A load or save that matched on the number alone
        // would pick up or overwrite this row too.
        add({"C1", "银卡", "李四", "139", "", "7", "1", "2024年1月2日", "", "", "acct1", "别店"});
        ASSERT_TRUE(seed_local_row("员工表", {{"用户名", "boss"}, {"密码", hash_password("pw123")}, {"姓名", "老板"},
                                             {"职务", "管理"}, {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    }
    // Both sides get the same values, so a test can switch roads and still expect the same record.
    void add(const QStringList& values) {
        ASSERT_TRUE(server.insert_row(kMembers, kFields, values));
        ASSERT_TRUE(seed_local_row(kMembers, kFields, values));
    }
    // The number has to be a card of the store. load answers on two levels, whether the reading
    // worked and whether the card was found, and both are dereferenced here.
    std::unique_ptr<MemberEditWindow> open(const QString& number) {
        const auto record = member_edits::load(session(), number);
        EXPECT_TRUE(record && *record);
        return std::make_unique<MemberEditWindow>(session(), number, **record);
    }
    // Renames, empties the balance, moves the expiry, changes one count and adds an item.
    static void edit(MemberEditWindow& window) {
        window.name_field()->setText("张三丰");
        window.balance_field()->clear();
        window.expiry_box()->setText("2028-3-4"); // typed by hand
        // Row 1 is 搓背, whose count goes from 2 to 1; row 0 stays as it is, to show that untouched
        // items are kept.
        window.item_list()->item(1, 1)->setText("1");
        // C1 comes with two items, so the added row has index 2. It must be added before its cells
        // are filled, because item() gives null for a cell that does not exist.
        window.add_item_row();
        window.item_list()->item(2, 0)->setText("按摩");
        window.item_list()->item(2, 1)->setText("3");
        window.password_field()->setText("pw123");
    }
    // Earlier messages are dropped first, so a test can compare the whole list with what this one
    // click produced.
    void save(MemberEditWindow& window) {
        recorder.messages.clear();
        window.save_button()->click();
    }
    // The row expected after edit() and a save. The cleared balance is stored as empty text and
    // not as 0, the typed 2028-3-4 becomes 2028年3月4日, and the birthday loses its leading zeros
    // although nobody touched it.
    static QStringList edited_row() {
        return {"C1",         "金卡",         "张三丰",       "13800000000", "1990年5月6日",
                "",           "5",            "2024年1月2日", "2028年3月4日", "洗浴:10&丨搓背:1&丨按摩:3&丨",
                "acct1",      "总店"};
    }
    // The cleared balance leaves nothing between 修改后余额: and the blank that separates it from the
    // next entry.
    static QString full_log_text() {
        return QStringLiteral("修改会员资料-卡号:C1  修改前客户资料:") + kBefore + QStringLiteral("  修改后客户资料:")
            + QStringLiteral("修改后客户姓名:张三丰 修改后客户手机号:13800000000 修改后客户生日:1990年5月6日 修改后余额: "
                             "修改后积分:5 修改后办理日期:2024年1月2日 修改后到期日期:2028年3月4日 "
                             "修改后包含项目:洗浴:10&丨搓背:1&丨按摩:3&丨");
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(MemberEdit, FillsBothRoadsWithTheStoresCardOnly) {
    for (const bool offline : {false, true}) {
        session().offline = offline;
        auto window = open("C1");
        EXPECT_EQ(window->card_name_label()->text(), QStringLiteral("金卡"));
        EXPECT_EQ(window->name_field()->text(), QStringLiteral("张三"));
        EXPECT_EQ(window->birthday_box()->text(), QStringLiteral("1990年5月6日"));
        EXPECT_EQ(window->item_list()->rowCount(), 2);
        EXPECT_EQ(window->before_text(), kBefore);
        // An unknown card is no error: the outer result holds and only the inner one is empty.
        const auto missing = member_edits::load(session(), "C9");
        ASSERT_TRUE(missing);
        EXPECT_FALSE(*missing);
    }
}

TEST_F(MemberEdit, SavesOnlineWithTheFullLogOnTheServerAndTheShortOneLocally) {
    auto window = open("C1");
    edit(*window);
    save(*window);
    ASSERT_EQ(recorder.messages, QStringList{kMemberEditedMessage});
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(server.rows(kMembers, kFields).at(0), edited_row());
    // An online save also brings the local row up to date, so going offline afterwards shows the
    // edited card.
    EXPECT_EQ(local_rows(kMembers, kFields).at(0), edited_row());
    // The other store's C1 keeps its name.
    EXPECT_EQ(server.rows(kMembers, kFields).at(1).at(2), QStringLiteral("李四"));
    EXPECT_EQ(server.rows("操作日志表", kLogFields), (QList<QStringList>{{full_log_text(), "0", "修改会员资料"}}));
    EXPECT_EQ(local_rows("操作日志表", kLogFields), (QList<QStringList>{{"修改会员资料-卡号:C1", "0", "修改会员资料"}}));
}

TEST_F(MemberEdit, ChecksInOrderChangeNothing) {
    auto window = open("C1");
    struct Case {
        QLineEdit* field;
        QString message;
    };
    const QList<Case> cases{{window->name_field(), "客户姓名不可修改为空！"},
                            {window->mobile_field(), "客户姓名联系方式不能为空！"},
                            {window->issue_date_field(), "办理日期不可修改为空！"},
                            {window->password_field(), "请输入管理密码！"}};
    // With the password filled in, the first three cases each have exactly one empty field. The
    // last case clears the password itself.
    window->password_field()->setText("pw123");
    for (const Case& c : cases) {
        const QString kept = c.field->text();
        c.field->clear();
        save(*window);
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        // Putting the text back keeps one case from triggering the message of the next.
        c.field->setText(kept);
    }
    // Comes after the loop, when every field is filled again, so only the wrong password can stop
    // the save.
    window->password_field()->setText("wrong");
    save(*window);
    EXPECT_EQ(recorder.messages, QStringList{"管理密码输入错误！"});
    // A refused save must leave the button usable for another try.
    EXPECT_TRUE(window->save_button()->isEnabled());
    EXPECT_EQ(server.rows(kMembers, kFields).at(0).at(2), QStringLiteral("张三"));
    EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
}

TEST_F(MemberEdit, RefusesACardChangedMeanwhileAndNumbersThatAreNone) {
    auto window = open("C1");
    edit(*window);
    // Recharges 10 on the server behind the open window, which still holds the balance of 100 it
    // loaded.
    ASSERT_TRUE(send_without_reply(session(), command::recharge_card, {{"金额", "10"}, {"赠送积分", "0"}, {"卡号", "C1"}}));
    disconnect_server();
    save(*window);
    EXPECT_EQ(recorder.messages, QStringList{"会员资料已被修改，请重新打开！"});
    EXPECT_EQ(server.rows(kMembers, kFields).at(0).at(2), QStringLiteral("张三"));
    // 100 + 10: the recharge stands and the stale window has not overwritten it.
    EXPECT_EQ(server.rows(kMembers, kFields).at(0).at(5), QStringLiteral("110"));

    // Numbers in any other form than plain digits are refused at their field, before the password.
    const struct {
        int row;
        const char *balance, *points, *count, *message;
    } numbers[] = {
        {0, "110", "五", "10", "积分：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "110", "-50", "10", "积分：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "110", "1e2", "10", "积分：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "110", " 5", "10", "积分：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "1e3", "5", "10", "余额：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "１１０", "5", "10", "余额：请输入数字，最多2位小数，例如 10 或 12.5"},
        {0, "110", "5", "abc", "包含项目：洗浴的次数请输入整数，例如 1"},
        {0, "110", "5", "-1", "包含项目：洗浴的次数请输入整数，例如 1"},
        {0, "110", "5", "2.5", "包含项目：洗浴的次数请输入整数，例如 1"},
    };
    // Each case spoils one value and leaves the others valid. The wrong password shows the order
    // of the checks: if a bad number slipped through, the password message would appear instead.
    for (const auto& c : numbers) {
        // A fresh window loads the recharged card, so 110 is its current balance and the refusal
        // of a changed card does not get in the way.
        window = open("C1");
        window->balance_field()->setText(c.balance);
        window->points_field()->setText(c.points);
        window->item_list()->item(c.row, 1)->setText(c.count);
        window->password_field()->setText("wrong");
        save(*window);
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.points << c.balance << c.count;
    }
    EXPECT_TRUE(server.rows("操作日志表", kLogFields).isEmpty());
    EXPECT_EQ(local_rows(kMembers, kFields).at(0).at(6), QStringLiteral("5"));
}

TEST_F(MemberEdit, OfflineEditIsReplayedAfterTheManagerApprovesAgain) {
    session().offline = true;
    auto window = open("C1");
    edit(*window);
    save(*window);
    ASSERT_EQ(recorder.messages, QStringList{kMemberEditedMessage});
    EXPECT_EQ(local_rows(kMembers, kFields).at(0), edited_row());
    // Offline the local log gets the full text, unlike the short line of an online save.
    EXPECT_EQ(local_rows("操作日志表", kLogFields), (QList<QStringList>{{full_log_text(), "0", "修改会员资料"}}));
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1);
    // One edit makes one queue entry of two texts; the first carries the account, the store and
    // the new name.
    ASSERT_EQ(queue[0].size(), 2);
    EXPECT_TRUE(queue[0][0].startsWith(QStringLiteral("{67}{acct1}{总店}{张三丰}"))) << queue[0][0].toStdString();

    int asked = 0;
    const SyncReport report = replay_with_approval(QStringLiteral("pw123"), asked);
    EXPECT_EQ(report.result, SyncResult::Done) << report.message.toStdString();
    // The manager is asked exactly once for the whole entry, not once for each of its texts.
    EXPECT_EQ(asked, 1);
    // The server ends up with the same row and the same log text as the local tables had right
    // after the offline save.
    EXPECT_EQ(server.rows(kMembers, kFields).at(0), edited_row());
    EXPECT_EQ(server.rows("操作日志表", kLogFields), (QList<QStringList>{{full_log_text(), "0", "修改会员资料"}}));
}
