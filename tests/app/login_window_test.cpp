// The login window against the real qelmar-server.
#include "app/login_window.h"

#include "app/store_pictures.h"
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "members/card_issue_store.h"
#include "members/card_type_store.h"
#include "data/local_files.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"

#include "support/file_helpers.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/own_home.h"
#include "support/python_server.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {
const QString kAccount = QStringLiteral("acct1");
const QString kStore = QStringLiteral("总店");
// One text serves for an unknown account as well as for a wrong password, so the answer does not
// tell which of the two was wrong.
const QString kWrongLogin = QStringLiteral("账号或密码错误，请重新输入！");
// The tests index rows by this order: 0 is the account, 1 the password, 2 the name, 3 the post,
// and 4 and 5 the owning account and store.
const QStringList kStaffFields{"用户名", "密码", "姓名", "职务", "授权账号", "授权门店"};

// Creates the folder when needed and succeeds only if every byte was written. The file is closed
// when the function returns.
bool write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every field of every local record of the table.
QList<QStringList> local_rows(const QString& table_name) {
    // The fields come in the order of the table's definition, so the plain indexes used on these
    // rows depend on that definition.
    return local_rows(table_name, find_table(table_name)->fields);
}

// Gives each test its own server with two operators of one store. The password of boss, whose post
// is 管理, is also the manager password that registration asks for.
class LoginWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // boss is added before amy, and the tests rely on it: in the server's staff rows boss is
        // at index 0 and amy at 1.
        ASSERT_TRUE(server.add_staff(kAccount, kStore, "boss", "老板", "管理", "pw123"));
        ASSERT_TRUE(server.add_staff(kAccount, kStore, "amy", "小美", "员工", "amy1"));
        use_test_store(server, kAccount, kStore);
        ASSERT_TRUE(ensure_data_folders());
        ASSERT_TRUE(define_local_tables());
    }
    // The session and its connection belong to the whole program, so the connection is dropped
    // before the next test starts another server.
    void TearDown() override { disconnect_server(); }

    // Goes through the real fields and button. The click does nothing while the button is
    // disabled, so a second call also depends on the first having enabled it again.
    void log_in(const QString& account, const QString& password) {
        window.account_field()->setText(account);
        window.password_field()->setText(password);
        window.login_button()->click();
    }
    void wait_for_pictures() {
        // There is a thread only when pictures are being fetched; without one there is nothing to
        // wait for. The limit of 20 seconds keeps a stuck fetch from hanging the tests.
        if (QThread* thread = window.picture_thread()) {
            ASSERT_TRUE(thread->wait(20000));
        }
    }
    // Works without opening the registration panel, since click() needs an enabled button but not
    // a visible one.
    void register_staff(const QString& account, const QString& password, const QString& name,
                        const QString& manager_password) {
        window.new_account_field()->setText(account);
        window.new_password_field()->setText(password);
        window.new_name_field()->setText(name);
        window.manager_password_field()->setText(manager_password);
        window.register_button()->click();
    }
    // The store's settings row, straight into the server's database.
    void put_server_settings(const QString& logo, const QString& qr, const QString& extra) {
        // Clearing first leaves exactly one settings row, even when a test calls this twice.
        ASSERT_TRUE(server.clear_table(QStringLiteral("系统设置表")));
        ASSERT_TRUE(server.insert_row(QStringLiteral("系统设置表"), {"备用1", "备用2", "备用3", "授权账号", "授权门店"},
                                      {logo, qr, extra, kAccount, kStore}));
    }

    // The order of these members matters. The application must exist before the window, and since
    // members are destroyed in reverse, the window goes first, while the server, the home folder
    // and the session are still there.
    QApplication& app = test_application();
    OwnHome home; // no desktop folder: the shortcut makes nothing
    TestServer server;
    MessageRecorder recorder;
    StoreSession& session = program_session();
    LoginWindow window{session};
};

TEST_F(LoginWindowTest, ModestWindowCentredOnTheScreenWhereEnterLogsIn) {
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LT(window.width(), screen.width() / 2);
    EXPECT_LT(window.height(), screen.height() * 3 / 4);
    // The small allowance covers rounding when the window's or the screen's size is odd.
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 4);
    window.account_field()->setText(QStringLiteral("amy"));
    window.password_field()->setText(QStringLiteral("amy1"));
    QTest::keyClick(window.password_field(), Qt::Key_Return);
    wait_for_pictures();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session.operator_name, QStringLiteral("小美"));
}

// Follows one operator through a login, a changed password on the server, a second login and then
// offline use, where only the password of the last online login may work.
TEST_F(LoginWindowTest, OnlineLoginKeepsTheOperatorForOfflineAndAChangedPasswordReplacesIt) {
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    wait_for_pictures();
    auto local = local_rows(table_names::staff);
    ASSERT_EQ(local.size(), 2);
    // The other staff come with the store's tables, without a password: they have not logged in here.
    EXPECT_EQ(local[0], (QStringList{"boss", "", "老板", "管理", kAccount, kStore}));
    // With boss taken out, amy is at index 0 for the checks that follow.
    local.removeFirst();
    EXPECT_EQ(local[0][0], QStringLiteral("amy"));
    EXPECT_TRUE(is_password_hash(local[0][1]));
    EXPECT_TRUE(password_matches("amy1", local[0][1]));
    EXPECT_EQ(local[0].mid(2), (QStringList{"小美", "员工", kAccount, kStore}));
    // The server keeps its own hash; the front desk made this one.
    EXPECT_NE(local[0][1], server.rows(table_names::staff, {"密码"}).at(1).at(0));

    // Clearing the table and adding both again stands for a change of amy's password and post made
    // elsewhere.
    ASSERT_TRUE(server.clear_table(table_names::staff));
    ASSERT_TRUE(server.add_staff(kAccount, kStore, "boss", "老板", "管理", "pw123"));
    ASSERT_TRUE(server.add_staff(kAccount, kStore, "amy", "小美", "收银", "amy2"));
    log_in(QStringLiteral("amy"), QStringLiteral("amy2"));
    wait_for_pictures();
    local = local_rows(table_names::staff);
    // Still two rows: the login replaced amy's row and did not add a second, which could have kept
    // the old password alive.
    ASSERT_EQ(local.size(), 2);
    EXPECT_TRUE(password_matches("amy2", local[1][1]));
    EXPECT_EQ(local[1][3], QStringLiteral("收银"));

    session.offline = true;
    // Emptied so that the name checked below can only come from the offline login.
    session.operator_name.clear();
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages, QStringList{kWrongLogin});
    log_in(QStringLiteral("amy"), QStringLiteral("amy2"));
    // The count is still 1, so the login with the new password raised no message.
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(session.operator_name, QStringLiteral("小美"));
    EXPECT_EQ(session.operator_post, QStringLiteral("收银"));
}

TEST_F(LoginWindowTest, StaffDeletedOnTheServerIsRemovedAtTheStoresNextOnlineLogin) {
    // An operator with the same account name and password, but of another store. The row must
    // outlive the clean-up and still not let amy into this store.
    ASSERT_TRUE(seed_local_row(table_names::staff, kStaffFields,
                               {"amy", hash_password("amy1"), "小美", "员工", "other", "别店"}));
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    log_in(QStringLiteral("boss"), QStringLiteral("pw123"));
    wait_for_pictures();
    // Three rows: the other store's amy, and this store's amy and boss.
    ASSERT_EQ(local_rows(table_names::staff).size(), 3);

    // Leaving amy out when the table is filled again deletes her on the server. Nothing changes
    // locally until boss logs in.
    ASSERT_TRUE(server.clear_table(table_names::staff));
    ASSERT_TRUE(server.add_staff(kAccount, kStore, "boss", "老板", "管理", "pw123"));
    log_in(QStringLiteral("boss"), QStringLiteral("pw123"));
    wait_for_pictures();
    QStringList kept;
    for (const QStringList& row : local_rows(table_names::staff))
        kept << row[0] + u'@' + row[5];
    EXPECT_EQ(kept, (QStringList{"amy@别店", "boss@总店"})); // another store's row is not this server's to judge
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();

    // The remaining amy row holds a matching password hash but belongs to 别店, so an offline login
    // at 总店 is refused.
    session.offline = true;
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages, QStringList{kWrongLogin});
}

TEST_F(LoginWindowTest, RepeatedWrongPasswordsAreLockedOutForAStatedTime) {
    for (int attempt = 0; attempt < 6; ++attempt)
        log_in(QStringLiteral("amy"), QStringLiteral("wrong"));
    // The first five attempts get the usual refusal, and the sixth gets the lockout message with
    // its waiting time.
    EXPECT_EQ(recorder.messages, (QStringList(5, kWrongLogin) << "密码错误次数过多，请60秒后再试"));
    EXPECT_NE(window.result(), QDialog::Accepted);
    // The button stays usable, so the operator can try again after the wait without reopening the
    // window.
    EXPECT_TRUE(window.login_button()->isEnabled());
}

TEST_F(LoginWindowTest, TypedFieldsWithABlockedWordAreRefusedAtTheField) {
    // Here the word stands alone between spaces, so the filter stops it, and the message names the
    // field it was typed in.
    log_in(QStringLiteral("amy or 1"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages, QStringList{"账号：包含系统屏蔽字:  OR  请删除！"});
    EXPECT_NE(window.result(), QDialog::Accepted);
    recorder.messages.clear();
    // The letters "or" inside Gordon are part of a longer word. The text passes the filter and is
    // then refused only as an unknown account.
    log_in(QStringLiteral("Gordon"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages, QStringList{kWrongLogin}); // a name that holds a word passes the filter
}

TEST_F(LoginWindowTest, EmptyAccountIsReportedBeforeEmptyPassword) {
    // The checks for empty fields must behave the same with and without a server, so both modes
    // run through them.
    for (bool offline : {false, true}) {
        session.offline = offline;
        recorder.messages.clear();
        log_in(QString(), QString());
        // With the account filled in, the password is the next thing missing.
        log_in(QStringLiteral("amy"), QString());
        EXPECT_EQ(recorder.messages, (QStringList{"请输入登录账号！", "请输入登录密码！"})) << offline;
        EXPECT_TRUE(window.login_button()->isEnabled());
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
}

TEST_F(LoginWindowTest, WrongPasswordIsRefusedAndTheButtonWorksAgain) {
    log_in(QStringLiteral("amy"), QStringLiteral("wrong"));
    EXPECT_EQ(recorder.messages, QStringList{kWrongLogin});
    EXPECT_TRUE(window.login_button()->isEnabled());
    EXPECT_NE(window.result(), QDialog::Accepted);
    // A refused login must leave no trace in the session, neither an operator nor a token.
    EXPECT_TRUE(session.operator_name.isEmpty());
    EXPECT_TRUE(session.token.isEmpty());
}

TEST_F(LoginWindowTest, GoodLoginKeepsTheOperatorAndASession) {
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    wait_for_pictures();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session.operator_account, QStringLiteral("amy"));
    EXPECT_EQ(session.operator_name, QStringLiteral("小美"));
    EXPECT_EQ(session.operator_post, QStringLiteral("员工"));
    EXPECT_FALSE(session.token.isEmpty());
    // The password does not stay in the field after a successful login.
    EXPECT_TRUE(window.password_field()->text().isEmpty());
    // The session is good for a command that needs a logged-in operator.
    EXPECT_TRUE(request_record_set(session, command::picture_settings).has_value());
}

TEST_F(LoginWindowTest, OfflineLoginMatchesOnlyAHashedRowOfThisStore) {
    session.offline = true;
    // The first of two rows that must not match: the hash is right but the store is another one.
    ASSERT_TRUE(seed_local_row(table_names::staff, kStaffFields,
                               {"amy", hash_password("amy1"), "小美", "员工", "other", "别店"}));
    ASSERT_TRUE(
        seed_local_row(table_names::staff, kStaffFields, {"amy", "amy1", "小美", "员工", kAccount, kStore}));
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages, QStringList{kWrongLogin});
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.login_button()->isEnabled());

    // Now a proper row is added. Its post, 收银, differs from the 员工 of the other two, so the post
    // checked below shows which row was used.
    ASSERT_TRUE(seed_local_row(table_names::staff, kStaffFields,
                               {"amy", hash_password("amy1"), "小美", "收银", kAccount, kStore}));
    log_in(QStringLiteral("amy"), QStringLiteral("wrong"));
    EXPECT_EQ(recorder.messages, (QStringList{kWrongLogin, kWrongLogin}));
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session.operator_name, QStringLiteral("小美"));
    EXPECT_EQ(session.operator_post, QStringLiteral("收银"));
    EXPECT_EQ(session.operator_account, QStringLiteral("amy"));
    EXPECT_TRUE(window.login_button()->isEnabled());
    // Offline there is no server to ask about pictures, so no thread is started.
    EXPECT_EQ(window.picture_thread(), nullptr);
}

// Each click reports only the first missing field. Filling them one at a time therefore gives four
// clicks and four messages, in the order of the form.
TEST_F(LoginWindowTest, EmptyRegistrationFieldsAreRefusedInOrder) {
    register_staff(QString(), QString(), QString(), QString());
    window.new_account_field()->setText(QStringLiteral("bob"));
    window.register_button()->click();
    window.new_password_field()->setText(QStringLiteral("p"));
    window.register_button()->click();
    window.new_name_field()->setText(QStringLiteral("小博"));
    window.register_button()->click();
    EXPECT_EQ(recorder.messages,
              (QStringList{"请输入账号", "请输入密码", "请输入姓名", "注册账号为敏感操作，必须输入管理密码！"}));
    EXPECT_TRUE(window.register_button()->isEnabled());
}

TEST_F(LoginWindowTest, RegistrationRefusesATakenAccountAndAWrongManagerPassword) {
    // Kept for comparison at the end: neither refusal may change the server's staff.
    const auto staff_before = server.rows(table_names::staff, kStaffFields);
    // The manager password is correct here, so the taken account is the only reason for the
    // refusal.
    register_staff(QStringLiteral("amy"), QStringLiteral("x"), QStringLiteral("另一个"), QStringLiteral("pw123"));
    EXPECT_EQ(recorder.messages, QStringList{"用户名重复！请重新输入"});
    EXPECT_TRUE(window.register_button()->isEnabled());

    recorder.messages.clear();
    window.show();
    // The button that opens the panel has no accessor and is found by its text.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("注册账号"))
            button->click();
    window.new_account_field()->setText(QStringLiteral("bob"));
    // The password and name from the first attempt are still in their fields. Had they been empty,
    // their own messages would have come before the one about the manager password.
    window.manager_password_field()->setText(QStringLiteral("nope"));
    QTest::keyClick(window.manager_password_field(), Qt::Key_Return); // Enter registers on this panel
    EXPECT_EQ(recorder.messages, QStringList{"管理密码错误，请重新填写！"});
    EXPECT_TRUE(window.register_button()->isEnabled());
    EXPECT_EQ(server.rows(table_names::staff, kStaffFields), staff_before);
    // A refused registration must not be kept locally either, where it would allow an offline
    // login.
    EXPECT_TRUE(local_rows(table_names::staff).isEmpty());
}

TEST_F(LoginWindowTest, RegistrationAddsAHashedRowOnTheServerAndLocally) {
    window.new_post_chooser()->setCurrentText(QStringLiteral("员工"));
    register_staff(QStringLiteral("bob"), QStringLiteral("bobpw"), QStringLiteral("小博"), QStringLiteral("pw123"));
    EXPECT_EQ(recorder.messages, QStringList{"恭喜注册成功！"});
    EXPECT_TRUE(window.register_button()->isEnabled());
    // isHidden() is used because the window is never shown in this test: isVisible() would be
    // false for both panels.
    EXPECT_FALSE(window.login_panel()->isHidden());
    EXPECT_TRUE(window.registration_panel()->isHidden());
    EXPECT_EQ(window.account_field()->text(), QStringLiteral("bob"));

    const auto server_rows = server.rows(table_names::staff, kStaffFields);
    // boss and amy from the fixture, followed by the new operator at index 2.
    ASSERT_EQ(server_rows.size(), 3);
    EXPECT_EQ(server_rows[2][0], QStringLiteral("bob"));
    EXPECT_TRUE(password_matches("bobpw", server_rows[2][1]));
    EXPECT_EQ(server_rows[2].mid(2), (QStringList{"小博", "员工", kAccount, kStore}));
    const auto local = local_rows(table_names::staff);
    // Only the new operator is stored here. The others arrive with an online login, and none has
    // taken place yet.
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0][0], QStringLiteral("bob"));
    EXPECT_NE(local[0][1], QStringLiteral("bobpw"));
    EXPECT_TRUE(password_matches("bobpw", local[0][1]));
    EXPECT_EQ(local[0].mid(2), (QStringList{"小博", "员工", kAccount, kStore}));

    // The new operator logs in, online and offline.
    window.password_field()->setText(QStringLiteral("bobpw"));
    window.login_button()->click();
    EXPECT_EQ(session.operator_name, QStringLiteral("小博"));
    session.offline = true;
    session.operator_name.clear();
    log_in(QStringLiteral("bob"), QStringLiteral("bobpw"));
    EXPECT_EQ(session.operator_name, QStringLiteral("小博"));
    // The one message is still that of the registration, so both logins went through silently.
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(LoginWindowTest, SettingsFieldIsMirroredOnlyWhenTheServerHasOne) {
    // Two equal rows that differ only in their owner. The other store's row is seeded first, so it
    // is rows[0] below and this store's is rows[1].
    for (const auto& [account, store] : {std::pair{QStringLiteral("other"), QStringLiteral("别店")},
                                         std::pair{kAccount, kStore}})
        ASSERT_TRUE(seed_local_row(table_names::system_settings,
                                   {{"是否出存根", "是"}, {"图标大小", "大"}, {"备用3", "旧值"},
                                    {"授权账号", account}, {"授权门店", store}}));
    put_server_settings(QString(), QString(), QString());
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    // Index 4 is 备用3. The server's value is empty, so the local one is kept and not blanked.
    EXPECT_EQ(local_rows(table_names::system_settings)[1][4], QStringLiteral("旧值"));

    put_server_settings(QString(), QString(), QStringLiteral("新值"));
    // A second window on the same session makes the second login, now that the server has a value.
    LoginWindow second(session);
    second.account_field()->setText(QStringLiteral("amy"));
    second.password_field()->setText(QStringLiteral("amy1"));
    second.login_button()->click();
    const auto rows = local_rows(table_names::system_settings);
    // The new value goes only to the row of the store that logged in.
    EXPECT_EQ(rows[0][4], QStringLiteral("旧值"));
    EXPECT_EQ(rows[1][4], QStringLiteral("新值"));
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
}

// Offline the desk offers what the server held for the store at the last online login, whoever made
// it: here a card type made with the server's tool, sold offline afterwards.
TEST_F(LoginWindowTest, AnOnlineLoginRefreshesTheStoresTablesForOffline) {
    // Makes a row with one filled field and its owner, enough to tell later which rows were
    // replaced and which were kept.
    const auto item_row = [](const QString& field, const QString& value, const QString& store) {
        return QList<QPair<QString, QString>>{{field, value}, {"授权账号", kAccount}, {"授权门店", store}};
    };
    // Four local rows with different fates: the old card type and the old goods of this store must
    // go, while the other store's card type and this store's 美团账号 row must stay.
    ASSERT_TRUE(seed_local_row(table_names::item_settings, item_row("卡种名称", "旧卡", kStore)));
    ASSERT_TRUE(seed_local_row(table_names::item_settings, item_row("卡种名称", "别店卡", "别店")));
    ASSERT_TRUE(seed_local_row(table_names::item_settings, item_row("美团账号", "mt1", kStore)));
    ASSERT_TRUE(seed_local_row(table_names::goods, item_row("商品名称", "旧毛巾", kStore)));
    ASSERT_TRUE(server.run_tool({"add-card-type", kAccount, kStore, "次卡", "新卡", "300", "10", "9", "12", "洗浴:10&丨"}));
    ASSERT_TRUE(server.insert_row(table_names::item_settings, {"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"},
                                  {"洗浴", "50", "10", kAccount, kStore}));
    ASSERT_TRUE(server.insert_row(table_names::goods, {"商品名称", "商品单价", "商品库存", "授权账号", "授权门店"},
                                  {"毛巾", "10", "20", kAccount, kStore}));
    ASSERT_TRUE(server.insert_row(table_names::lockers, {"柜子编号", "柜子状态", "授权账号", "授权门店"},
                                  {"1", "空闲", kAccount, kStore}));
    ASSERT_TRUE(server.insert_row(table_names::hot_keys, {"快捷键设置F1", "授权账号", "授权门店"},
                                  {"洗浴￥50", kAccount, kStore}));
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    wait_for_pictures();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();

    session.offline = true;
    // The kept rows come first, then the ones brought from the server. The row with mt1 survives
    // although the server has no such row, so the refresh replaces card types and items and not
    // everything in this table.
    EXPECT_EQ(local_rows(table_names::item_settings, {"卡种名称", "卡种价格", "卡类型", "项目名称", "美团账号", "授权门店"}),
              (QList<QStringList>{{"别店卡", "", "", "", "", "别店"},
                                  {"", "", "", "", "mt1", kStore},
                                  {"新卡", "300", "次卡", "", "", kStore},
                                  {"", "", "", "洗浴", "", kStore}}));
    // 旧毛巾 is gone: the server's goods replace the store's local list and are not added to it.
    EXPECT_EQ(local_rows(table_names::goods, {"商品名称", "商品库存"}), (QList<QStringList>{{"毛巾", "20"}}));
    EXPECT_EQ(local_rows(table_names::lockers, {"柜子编号", "柜子状态"}), (QList<QStringList>{{"1", "空闲"}}));
    EXPECT_EQ(local_rows(table_names::hot_keys, {"快捷键设置F1"}), (QList<QStringList>{{"洗浴￥50"}}));

    const auto offered = card_types::named(session, QStringLiteral("新卡"));
    // The result has two layers, and both are checked before use: first that the lookup worked,
    // then that it found a card type.
    ASSERT_TRUE(offered && *offered);
    CardIssueInput sale;
    sale.card_number = QStringLiteral("N001");
    sale.customer_name = QStringLiteral("张三");
    sale.mobile = QStringLiteral("13800000000");
    // Name, kind, price, items and months are all taken from the refreshed card type, so the sale
    // uses what the login brought down and not values typed into the test.
    sale.card_name = (*offered)->name;
    sale.card_kind = (*offered)->kind;
    sale.price = sale.amount = (*offered)->price;
    sale.included_items = (*offered)->included_items;
    sale.months = (*offered)->months;
    sale.payment_method = QStringLiteral("现金");
    ASSERT_TRUE(card_issues::record(session, sale, QString()));
    EXPECT_EQ(local_rows(table_names::members, {"卡号", "卡名称", "卡类型", "包含项目"}),
              (QList<QStringList>{{"N001", "新卡", "次卡", "洗浴:10&丨"}}));
}

// No settings row is put on the server here, which counts as both markers being empty.
TEST_F(LoginWindowTest, BothMarkersEmptyDeleteTheLocalPictures) {
    ASSERT_TRUE(write_file(store_logo_path(kAccount), "old logo"));
    ASSERT_TRUE(write_file(store_qr_path(kAccount), "old qr"));
    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    // The deletion needs no thread, so the files can be checked at once without waiting.
    EXPECT_EQ(window.picture_thread(), nullptr);
    EXPECT_FALSE(QFile::exists(store_logo_path(kAccount)));
    EXPECT_FALSE(QFile::exists(store_qr_path(kAccount)));
}

TEST_F(LoginWindowTest, MarkedPictureIsFetchedInTheBackground) {
    QTemporaryDir site;
    const QString served = site.filePath(QStringLiteral("lpra/images/upload/kehuziliao/acct1logo.jpg"));
    QDir().mkpath(QFileInfo(served).absolutePath());
    ASSERT_TRUE(save_picture(served, Qt::red, {4, 4}));
    PythonServer pictures;
    ASSERT_TRUE(pictures.start(QStringLiteral("folder_http_server.py"), {site.path()}));
    // Set before the login, so that the fetch it starts goes to the local picture server.
    qputenv("QELMAR_PHOTO_HTTP_BASE", pictures.url(QString()).toLatin1());
    ASSERT_TRUE(write_file(store_qr_path(kAccount), "old qr"));
    // Only the logo is marked; the QR marker stays empty.
    put_server_settings(QStringLiteral("1"), QString(), QString());

    log_in(QStringLiteral("amy"), QStringLiteral("amy1"));
    ASSERT_NE(window.picture_thread(), nullptr);
    // The fetch has to finish before the variable is removed and the file is read.
    wait_for_pictures();
    qunsetenv("QELMAR_PHOTO_HTTP_BASE");
    EXPECT_EQ(file_bytes(store_logo_path(kAccount), "missing"), file_bytes(served));
    // The old QR picture stays although its marker is empty: local pictures are deleted only when
    // both markers are empty, as in the test above.
    EXPECT_EQ(file_bytes(store_qr_path(kAccount), "missing"), QByteArray("old qr"));
}

// The account becomes part of a file name, so one with a separator or made of dots could point
// outside the photo folder. Such an account gets an empty path, and the refresh returns null
// without starting a thread.
TEST(StorePictures, AccountsThatLeaveThePhotoFolderGetNoPath) {
    for (const QString& account : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("..")})
        EXPECT_TRUE(store_logo_path(account).isEmpty()) << account.toStdString();
    EXPECT_EQ(refresh_store_pictures(QStringLiteral("../x"), false, false), nullptr);
    EXPECT_TRUE(store_qr_path(QStringLiteral("acct1")).endsWith(QStringLiteral("/会员照片/acct1erweima.jpg")));
}
} // namespace
