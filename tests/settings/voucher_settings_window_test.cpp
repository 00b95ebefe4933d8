// Vouchers added and listed against the real qelmar-server, and offline into the queue.
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "sales/manager_password_window.h"
#include "settings/voucher_settings_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// A voucher is a row in this table, and the tests follow it from the window's fields to the
// server, the local copy, the list and both logs. Adding needs a name, an amount and the manager
// password, and a refusal has to leave all of those places unchanged. Offline, the password is
// checked against the local staff table and the server's writes go to the queue, while deleting is
// refused.
const QString kItems = QStringLiteral("项目设置表");
const QString kLog = QStringLiteral("操作日志表");
// Expected rows follow this order. 项目名称 stays empty in a voucher's row.
const QStringList kItemFields{"项目名称", "代金券名称", "代金券金额", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店", "提成人员"};
const QString kAdded = QStringLiteral("代金券新增成功！");

// A successful add empties the three fields, so each further add has to fill them again.
void fill(VoucherSettingsWindow& window, const QString& name, const QString& amount, const QString& password) {
    window.name_field()->setText(name);
    window.amount_field()->setText(amount);
    window.password_field()->setText(password);
}

// StoreTest brings the server and the logged-in session, and the account and store of that session
// end up in the rows.
class VoucherSettings : public StoreTest {
protected:
    QList<QStringList> server_items() { return server.rows(kItems, kItemFields); }
    QList<QStringList> server_log() { return server.rows(kLog, kLogFields); }

    MessageRecorder recorder;
};
} // namespace

TEST_F(VoucherSettings, AddedVoucherReachesServerMirrorListAndBothLogs) {
    VoucherSettingsWindow window(session());
    fill(window, QStringLiteral("10元代金券"), QStringLiteral("10"), QStringLiteral("pw123"));
    window.add_button()->click();

    EXPECT_EQ(recorder.messages, QStringList{kAdded});
    const QStringList row{"", "10元代金券", "10", "acct1", "总店"};
    EXPECT_EQ(server_items(), QList<QStringList>{row});
    EXPECT_EQ(local_rows(kItems, kItemFields), QList<QStringList>{row});
    // The server's log line has a colon after 代金券设置 and the local one a hyphen. Code that compares
    // or searches the two logs must allow for that.
    EXPECT_EQ(server_log(), (QList<QStringList>{{"代金券设置:10元代金券 金额:10", "0", "老板", "系统设置", "acct1", "总店", ""}}));
    EXPECT_EQ(local_rows(kLog, kLogFields),
              (QList<QStringList>{{"代金券设置-10元代金券 金额:10", "0", "老板", "系统设置", "acct1", "总店", ""}}));
    EXPECT_EQ(list_rows(*window.voucher_list(), 2), (QList<QStringList>{{"10元代金券", "10"}}));
    EXPECT_TRUE(window.name_field()->text().isEmpty());
    EXPECT_TRUE(window.amount_field()->text().isEmpty());
    EXPECT_TRUE(window.password_field()->text().isEmpty());
    EXPECT_TRUE(window.add_button()->isEnabled());

    // A second voucher of the same name is another row, appended at the end without a reload.
    fill(window, QStringLiteral("20元代金券"), QStringLiteral("20"), QStringLiteral("pw123"));
    window.add_voucher();
    fill(window, QStringLiteral("10元代金券"), QStringLiteral("12.5"), QStringLiteral("pw123"));
    window.add_voucher();
    const QList<QStringList> listed{{"10元代金券", "10"}, {"20元代金券", "20"}, {"10元代金券", "12.5"}};
    EXPECT_EQ(list_rows(*window.voucher_list(), 2), listed);
    // The name is not a key: 10元代金券 is stored twice, with 10 and with 12.5.
    EXPECT_EQ(server_items().size(), 3);

    // A new window loads its list from storage. It has to show the same rows in the same order as
    // the list that was extended row by row.
    VoucherSettingsWindow reopened(session());
    EXPECT_EQ(list_rows(*reopened.voucher_list(), 2), listed);
}

TEST_F(VoucherSettings, ListShowsOnlyThisStoresVouchers) {
    VoucherSettingsWindow window(session());
    fill(window, QStringLiteral("5元券"), QStringLiteral("5"), QStringLiteral("pw123"));
    window.add_voucher();
    ASSERT_EQ(list_rows(*window.voucher_list(), 2).size(), 1);
    // This changes the account and store of the shared session, so the window opened next belongs
    // to another store.
    ASSERT_TRUE(log_in_test_store(server, QStringLiteral("acct2"), QStringLiteral("分店")));
    VoucherSettingsWindow other_store(session());
    EXPECT_TRUE(list_rows(*other_store.voucher_list(), 2).isEmpty());
}

TEST_F(VoucherSettings, EmptyFieldsAreReportedInOrderAndNothingIsSent) {
    struct Case {
        QString name, amount, password, message;
        int focused; // 0 name, 1 amount, 2 password
    };
    // The first empty field decides the message. With the name filled and both others empty, the
    // amount alone is reported, and one message is shown at a time.
    const QList<Case> cases{
        {"", "", "", "请输入代金券的名称，例如10元代金券", 0},
        {"", "10", "pw123", "请输入代金券的名称，例如10元代金券", 0},
        {"券", "", "", "请输入代金券的金额", 1},
        {"券", "10", "", "请输入管理密码", 2},
    };
    VoucherSettingsWindow window(session());
    window.show();
    // Focus is compared below, so the window is shown and made active first.
    QApplication::setActiveWindow(&window);
    // The order matches the numbers in Case::focused.
    const QLineEdit* fields[] = {window.name_field(), window.amount_field(), window.password_field()};
    for (const Case& c : cases) {
        recorder.messages.clear();
        fill(window, c.name, c.amount, c.password);
        window.add_voucher();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
        EXPECT_EQ(window.focusWidget(), fields[c.focused]) << c.message.toStdString();
        EXPECT_TRUE(window.add_button()->isEnabled());
    }
    EXPECT_TRUE(server_items().isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
}

TEST_F(VoucherSettings, WrongManagerPasswordStoresNothing) {
    VoucherSettingsWindow window(session());
    fill(window, QStringLiteral("10元代金券"), QStringLiteral("10"), QStringLiteral("nope"));
    window.add_voucher();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("管理密码输入错误！")});
    EXPECT_TRUE(server_items().isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
    EXPECT_TRUE(local_rows(kItems, kItemFields).isEmpty());
    EXPECT_TRUE(local_rows(kLog, kLogFields).isEmpty());
    EXPECT_TRUE(list_rows(*window.voucher_list(), 2).isEmpty());
    // After a wrong password the name stays in its field, so the user need not type it again.
    EXPECT_EQ(window.name_field()->text(), QStringLiteral("10元代金券"));
    EXPECT_TRUE(window.add_button()->isEnabled());
}

TEST_F(VoucherSettings, WrongFieldsAreRefusedAtTheFieldAndNothingIsSaved) {
    const QString not_money = QStringLiteral("代金券金额：请输入金额数字，例如 10 或 12.5");
    const QString out_of_range = QStringLiteral("代金券金额：请输入0.01到1000000之间的数");
    // The name of 50 characters is just over the limit: at two units each it takes 100 of the 99
    // allowed, while 49 take 98. Blocked words are found in any field of text and in lower case
    // too. The amount must have the right form before its range counts, so 10.555 and " 10" are
    // not money, while 0.00 is money but below 0.01.
    const struct {
        QString name, amount, password, message;
    } cases[] = {
        {"select 券", "10", "pw123", "代金券名称：包含系统屏蔽字:  SELECT  请删除！"},
        {QString(50, u'券'), "10", "pw123", "代金券名称：太长了，最多99个字母或49个汉字"},
        {"券", "abc", "pw123", not_money},
        {"券", "-50", "pw123", not_money},
        {"券", "+5", "pw123", not_money},
        {"券", "1e3", "pw123", not_money},
        {"券", "10.555", "pw123", not_money},
        {"券", " 10", "pw123", not_money},
        {"券", "10元", "pw123", not_money},
        {"券", "0", "pw123", out_of_range},
        {"券", "0.00", "pw123", out_of_range},
        {"券", "2000000", "pw123", out_of_range},
        {"券", "10", "pw' or", "管理密码：包含系统屏蔽字:  OR  请删除！"},
    };
    VoucherSettingsWindow window(session());
    window.show();
    QApplication::setActiveWindow(&window);
    for (const auto& c : cases) {
        recorder.messages.clear();
        fill(window, c.name, c.amount, c.password);
        window.add_voucher();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.amount.toStdString();
        EXPECT_TRUE(window.add_button()->isEnabled());
    }
    // The last case has the blocked word in the password, so the focus ends there.
    EXPECT_EQ(window.focusWidget(), window.password_field());
    EXPECT_TRUE(server_items().isEmpty());
    EXPECT_TRUE(server_log().isEmpty());
    EXPECT_TRUE(local_rows(kItems, kItemFields).isEmpty());
    EXPECT_TRUE(list_rows(*window.voucher_list(), 2).isEmpty());
}

TEST_F(VoucherSettings, EnterKeyAddsTheVoucher) {
    VoucherSettingsWindow window(session());
    window.show();
    fill(window, QStringLiteral("10元代金券"), QStringLiteral("10"), QStringLiteral("pw123"));
    // Return in the password field has to do the same as a click on the add button.
    QTest::keyClick(window.password_field(), Qt::Key_Return);
    EXPECT_EQ(recorder.messages, QStringList{kAdded});
    EXPECT_EQ(server_items().size(), 1);
}

TEST_F(VoucherSettings, AddWithoutServerApprovalIsRefusedByTheServer) {
    // The request goes to the server without the window, so the window's own checks cannot be what
    // refuses it.
    const auto add = [this](const QString& name) {
        return send_without_reply(session(), command::add_voucher,
                                  {{QStringLiteral("代金券名称"), name}, {QStringLiteral("代金券金额"), QStringLiteral("10")}});
    };
    const auto refused = add(QStringLiteral("券"));
    ASSERT_FALSE(refused);
    // The server itself demands the manager password before it accepts this command.
    EXPECT_EQ(refused.error().message, QStringLiteral("敏感操作需要先验证管理密码"));
    // A wrong manager password approves nothing either.
    ASSERT_TRUE(approve_manager(QStringLiteral("nope")));
    // The call above succeeds even with a wrong password, so its result does not mean approval.
    // The add that follows shows whether approval was given.
    EXPECT_FALSE(add(QStringLiteral("券")));
    EXPECT_TRUE(server_items().isEmpty());

    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    // Approval does not replace the check of the values: an empty name is still refused.
    EXPECT_FALSE(add(QString()));
    const QString a = session().account, s = session().store;
    // This request is built by hand so that its last value can name another store than the
    // session's. The server has to refuse it although the approval is in place.
    EXPECT_FALSE(request_record_set(session(), build_request_text(command::add_voucher, {a, s, QStringLiteral("券"),
                                                                 QStringLiteral("10"), a, QStringLiteral("别店")})));
    EXPECT_TRUE(server_items().isEmpty());
    // The two refusals above did not use up the approval, so the add passes without asking again.
    EXPECT_TRUE(add(QStringLiteral("券")));
    EXPECT_EQ(server_items().size(), 1);
}

TEST_F(VoucherSettings, OfflineAddChecksLocalManagerAndQueuesTheWrites) {
    session().offline = true;
    // Offline there is no server to check the password, so a manager with a stored password hash
    // has to be in the local staff table.
    ASSERT_TRUE(seed_local_row(QStringLiteral("员工表"), {{"用户名", "boss"}, {"密码", hash_password("pw123")},
                                                        {"姓名", "老板"}, {"职务", "管理"},
                                                        {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    ASSERT_TRUE(seed_local_row(kItems, {{"代金券名称", "旧券"}, {"代金券金额", "3"},
                                        {"授权账号", "acct1"}, {"授权门店", "总店"}}));
    // The voucher of the other store must not appear in the list, which is read from the local
    // table here.
    ASSERT_TRUE(seed_local_row(kItems, {{"代金券名称", "别店券"}, {"代金券金额", "4"},
                                        {"授权账号", "acct1"}, {"授权门店", "别店"}}));
    VoucherSettingsWindow window(session());
    EXPECT_EQ(list_rows(*window.voucher_list(), 2), (QList<QStringList>{{"旧券", "3"}}));

    fill(window, QStringLiteral("10元代金券"), QStringLiteral("10"), QStringLiteral("nope"));
    window.add_voucher();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("管理密码输入错误！")});
    EXPECT_TRUE(read_offline_queue().isEmpty());

    recorder.messages.clear();
    // The name and amount are still in their fields after the refusal, so the password is all that
    // has to be corrected.
    window.password_field()->setText(QStringLiteral("pw123"));
    window.add_voucher();
    EXPECT_EQ(recorder.messages, QStringList{kAdded});
    EXPECT_EQ(local_rows(kItems, kItemFields).last(), (QStringList{"", "10元代金券", "10", "acct1", "总店"}));
    EXPECT_EQ(local_rows(kLog, kLogFields),
              (QList<QStringList>{{"代金券设置-10元代金券 金额:10", "0", "老板", "系统设置", "acct1", "总店", ""}}));
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1); // the operation's writes are one entry
    const QStringList& writes = queue[0];
    ASSERT_EQ(writes.size(), 2);
    // The first write carries account and store, then name and amount, then account and store
    // again as the owner of the row.
    EXPECT_EQ(writes[0], QStringLiteral("{141}{acct1}{总店}{10元代金券}{10}{acct1}{总店}"));
    EXPECT_TRUE(writes[1].startsWith(QStringLiteral("{1}{acct1}{总店}{acct1总店操作日志表}{")));
    // The queued log line has the colon of the server's wording, although the line written locally
    // has the hyphen. What stands between the checked start and end is left open.
    EXPECT_TRUE(writes[1].endsWith(QStringLiteral("}{代金券设置:10元代金券 金额:10}{0}{老板}{系统设置}{acct1}{总店}")));
    EXPECT_TRUE(server_items().isEmpty());
}

TEST_F(VoucherSettings, DeleteTakesTheChosenVoucherOfThisStoreOnly) {
    const QStringList fields{"代金券名称", "代金券金额", "授权账号", "授权门店"};
    // The rows share one name and differ by amount or store. A delete that went by name alone
    // would take all three, and one that ignored the store would take two.
    const QList<QStringList> seeded{{"10元券", "10", "acct1", "总店"}, {"10元券", "20", "acct1", "总店"},
                                    {"10元券", "10", "acct1", "别店"}};
    for (const QStringList& values : seeded) {
        ASSERT_TRUE(server.insert_row(kItems, fields, values));
        ASSERT_TRUE(seed_local_row(kItems, fields, values));
    }
    VoucherSettingsWindow window(session());
    ASSERT_EQ(list_rows(*window.voucher_list(), 2), (QList<QStringList>{{"10元券", "10"}, {"10元券", "20"}}));
    window.voucher_list()->setCurrentItem(window.voucher_list()->topLevelItem(0));
    {
        // The password window blocks the call that opens it, so its answer has to be arranged
        // beforehand. The block ends this arrangement before the next one is made.
        const auto closed = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* w) { w->reject(); });
        window.delete_selected_voucher();
    }
    EXPECT_EQ(recorder.messages, QStringList{"密码验证错误！删除失败"});
    recorder.messages.clear();
    {
        const auto answered = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* w) {
            w->password_field()->setText("pw123");
            w->ok_button()->click();
        });
        // The row was not selected again, so the selection has to outlast the refused attempt.
        window.delete_selected_voucher();
    }
    EXPECT_EQ(recorder.messages, QStringList{"代金券删除成功！"});
    EXPECT_EQ(list_rows(*window.voucher_list(), 2), (QList<QStringList>{{"10元券", "20"}}));
    // The row with 20 and the other store's row with 10 remain, on the server and locally.
    const QList<QStringList> left{{"", "10元券", "20", "acct1", "总店"}, {"", "10元券", "10", "acct1", "别店"}};
    EXPECT_EQ(server_items(), left);
    EXPECT_EQ(local_rows(kItems, kItemFields), left);
    EXPECT_EQ(server_log(), (QList<QStringList>{{"删除代金券:10元券", "0", "老板", "系统设置", "acct1", "总店", ""}}));
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"删除代金券-10元券", "0", "老板", "系统设置", "acct1", "总店", ""}}));

    recorder.messages.clear();
    session().offline = true;
    // The deleted row is gone from the list, so the first item is now the voucher of 20.
    window.voucher_list()->setCurrentItem(window.voucher_list()->topLevelItem(0));
    // No answer to a password window is arranged here, so the offline refusal has to come before
    // that window opens.
    window.delete_selected_voucher();
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
    EXPECT_EQ(server_items().size(), 2);
}
