// The staff window against the real qelmar-server: adding, changing and deleting staff under the
// manager password (the server approves and hashes), the log lines, the local mirror, the name search.
#include "app/list_highlight.h"
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sales/manager_password_window.h"
#include "staff/staff_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Drives the staff window and the staff commands behind it, then compares the server's staff,
// password and log rows with the local copies. The server starts with one manager, boss, whose row
// is not in the local file; that is why server results are often cut with mid(1) before they are
// compared. Adding and changing take the manager password from a box in the window, while deleting
// asks for it in a separate modal window. Unlike settlements, staff changes are not possible
// offline.
const QString kStaff = QStringLiteral("员工表");
const QString kLog = QStringLiteral("操作日志表");
const QStringList kStaffFields{"用户名", "姓名", "职务", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型"};

struct Entry {
    const char *user, *password, *name, *post;
};

// Looks in column 2, the user name, because names can repeat: two people called 王五 appear below.
// Returns -1 when the user is not listed, which the delete test uses as proof of removal.
int row_of_user(const StaffWindow& window, const QString& user) {
    for (int row = 0; row < window.staff_list()->topLevelItemCount(); ++row)
        if (window.staff_list()->topLevelItem(row)->text(2) == user)
            return row;
    return -1;
}

// Sets every box each time, since a successful save empties them, the manager password included.
void fill(StaffWindow& window, const Entry& entry, const char* manager_password) {
    window.user_box()->setText(QString::fromUtf8(entry.user));
    window.password_box()->setText(QString::fromUtf8(entry.password));
    window.name_box()->setText(QString::fromUtf8(entry.name));
    window.post_box()->setCurrentText(QString::fromUtf8(entry.post));
    window.manager_password_box()->setText(QString::fromUtf8(manager_password));
}

// The password of a row: a hash that the typed password matches.
void expect_hash_of(const QList<QStringList>& rows, const QString& user, const QString& password) {
    // Counting the matches matters: without it a missing row would pass unnoticed, as the loop
    // would check nothing. Rows must come as user name, then password.
    int found = 0;
    for (const QStringList& row : rows)
        if (row[0] == user) {
            ++found;
            EXPECT_TRUE(is_password_hash(row[1])) << user.toStdString();
            EXPECT_TRUE(password_matches(password, row[1])) << user.toStdString();
        }
    EXPECT_EQ(found, 1) << user.toStdString();
}

// The password helpers ask for the user name first and the password second, the order
// expect_hash_of depends on.
class Staff : public StoreTest {
protected:
    QList<QStringList> server_staff() { return server.rows(kStaff, kStaffFields); }
    QList<QStringList> local_staff() { return local_rows(kStaff, kStaffFields); }
    QList<QStringList> server_passwords() { return server.rows(kStaff, {"用户名", "密码"}); }
    QList<QStringList> local_passwords() { return local_rows(kStaff, {"用户名", "密码"}); }
    QList<QStringList> server_log() { return server.rows(kLog, kLogFields); }
    QList<QStringList> local_log() { return local_rows(kLog, kLogFields); }

    // Adds one person with the correct manager password and insists on exactly one message, the
    // success.
    void add(StaffWindow& window, const Entry& entry) {
        fill(window, entry, "pw123");
        recorder.click_and_check(window.save_button());
        ASSERT_EQ(recorder.messages, QStringList{QStringLiteral("新增员工成功！")});
    }
    bool logs_in(const QString& user, const QString& password) {
        // Works on a copy of the session with its token cleared, so the attempt has to stand on
        // the user name and password alone and the test's own session stays logged in. A reply
        // without a name counts as a failed login.
        StoreSession desk = session();
        desk.token.clear();
        const auto reply = query_once(desk, command::login, {{QStringLiteral("用户名"), user}, {QStringLiteral("密码"), password}});
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(Staff, AddChecksTheBoxesInOrder) {
    StaffWindow window(session());
    const struct {
        Entry entry;
        const char* manager;
        const char* message;
        // A pointer to the accessor of the box that should receive the focus, so each case can
        // name its own box.
        QLineEdit* (StaffWindow::*box)() const;
    } cases[] = {
        {{"", "p", "n", "员工"}, "pw123", "请输入新增用户名", &StaffWindow::user_box},
        {{"u", "", "n", "员工"}, "pw123", "请输入新增账号密码", &StaffWindow::password_box},
        {{"u", "p", "", "员工"}, "pw123", "请输入新增人员姓名", &StaffWindow::name_box},
        {{"u", "p", "n", "员工"}, "", "请输入管理密码！", &StaffWindow::manager_password_box},
    };
    for (const auto& c : cases) {
        recorder.messages.clear();
        fill(window, c.entry, c.manager);
        window.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(c.message)});
        // focusWidget() gives the child that last received the focus within this window, so the
        // check does not depend on the window being active on the desktop.
        EXPECT_EQ(window.focusWidget(), (window.*c.box)()) << c.message;
    }
    EXPECT_EQ(server_staff().size(), 1); // the manager alone
}

TEST_F(Staff, AddsUnderTheManagerPasswordWithHashesOnBothSides) {
    StaffWindow window(session());
    EXPECT_EQ(list_rows(*window.staff_list(), 4), (QList<QStringList>{{"老板", "管理", "boss", "总店"}}));
    add(window, {"zhang", "zpw1", "张三", "员工"});
    EXPECT_EQ(list_rows(*window.staff_list(), 4).last(), (QStringList{"张三", "员工", "zhang", "总店"}));
    // All entries are cleared after a save, so the manager password has to be typed again for the
    // next change.
    EXPECT_TRUE(window.user_box()->text().isEmpty() && window.password_box()->text().isEmpty());
    EXPECT_TRUE(window.manager_password_box()->text().isEmpty());

    // The first entry has the right manager password but a user name already taken; the second has
    // a free user name but the wrong manager password. Each refusal therefore has a single cause.
    const struct {
        Entry entry;
        const char* manager;
        const char* message;
    } refusals[] = {{{"zhang", "x", "张三二", "员工"}, "pw123", "用户名重复！"},
                    {{"li", "lpw", "李四", "员工"}, "nope", "管理密码错误！"}};
    for (const auto& refusal : refusals) {
        fill(window, refusal.entry, refusal.manager);
        recorder.click_and_check(window.save_button());
        EXPECT_EQ(recorder.messages, QStringList{QString::fromUtf8(refusal.message)});
    }

    // Neither refused entry may appear: li is absent and zhang still has the first name.
    const QList<QStringList> expected{{"boss", "老板", "管理", "acct1", "总店"}, {"zhang", "张三", "员工", "acct1", "总店"}};
    EXPECT_EQ(server_staff(), expected);
    EXPECT_EQ(local_staff(), expected.mid(1));
    // Both sides must hold a hash that matches zpw1, never the typed text itself.
    expect_hash_of(server_passwords(), "zhang", "zpw1");
    expect_hash_of(local_passwords(), "zhang", "zpw1");
    EXPECT_TRUE(logs_in("zhang", "zpw1"));
    EXPECT_EQ(server_log(), (QList<QStringList>{{"新增员工:张三", "0", "老板", "系统设置"}}));
    // The local log text uses a hyphen where the server's has a colon.
    EXPECT_EQ(local_log(), (QList<QStringList>{{"新增员工-张三", "0", "老板", "系统设置"}}));
}

TEST_F(Staff, ModifiesTheChosenRowAndRefusesAnotherRowsName) {
    StaffWindow window(session());
    add(window, {"zhang", "zpw1", "张三", "员工"});
    add(window, {"li", "lpw1", "李四", "员工"});

    // Editing fills the boxes but never the password.
    window.edit_row(window.staff_list()->topLevelItem(row_of_user(window, "zhang")));
    EXPECT_EQ(window.user_box()->text(), QStringLiteral("zhang"));
    EXPECT_TRUE(window.password_box()->text().isEmpty());
    EXPECT_NE(window.mode_label()->text(), kAddMode);

    // li belongs to another row, so zhang may not take it. The refusal keeps the window in edit
    // mode, which the next save needs in order to change zhang.
    fill(window, {"li", "x", "张三", "员工"}, "pw123");
    recorder.click_and_check(window.save_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("用户名重复！")});

    // The same user name passes; the new password and name replace the old.
    fill(window, {"zhang", "zpw2", "张三丰", "管理"}, "pw123");
    recorder.click_and_check(window.save_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("修改员工信息成功！")});
    // A successful change returns the window to add mode, so edit_row must be called again before
    // the next change.
    EXPECT_EQ(window.mode_label()->text(), kAddMode);
    EXPECT_EQ(list_rows(*window.staff_list(), 4)[row_of_user(window, "zhang")], (QStringList{"张三丰", "管理", "zhang", "总店"}));

    // A new user name for li.
    window.edit_row(window.staff_list()->topLevelItem(row_of_user(window, "li")));
    fill(window, {"lisi", "lpw2", "李四", "员工"}, "pw123");
    recorder.click_and_check(window.save_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("修改员工信息成功！")});

    // Changed rows keep their place in the table, even when the user name itself becomes lisi.
    const QList<QStringList> expected{{"zhang", "张三丰", "管理", "acct1", "总店"}, {"lisi", "李四", "员工", "acct1", "总店"}};
    EXPECT_EQ(server_staff().mid(1), expected);
    EXPECT_EQ(local_staff(), expected);
    for (const auto& rows : {server_passwords(), local_passwords()}) {
        expect_hash_of(rows, "zhang", "zpw2");
        expect_hash_of(rows, "lisi", "lpw2");
    }
    EXPECT_TRUE(logs_in("lisi", "lpw2"));
    // The old password must stop working once it has been replaced.
    EXPECT_FALSE(logs_in("zhang", "zpw1"));
    // mid(2) skips the two lines from adding. A change is logged under the user name before the
    // change, so the renaming appears as li and not as lisi.
    EXPECT_EQ(server_log().mid(2), (QList<QStringList>{{"修改员工信息:zhang", "0", "老板", "系统设置"},
                                                      {"修改员工信息:li", "0", "老板", "系统设置"}}));
    EXPECT_EQ(local_log().mid(2), (QList<QStringList>{{"修改员工信息-zhang", "0", "老板", "系统设置"},
                                                     {"修改员工信息-li", "0", "老板", "系统设置"}}));
}

TEST_F(Staff, DeletesOnlyTheSelectedUserThroughTheGate) {
    StaffWindow window(session());
    // Two people share a name and differ only in user name, so a deletion that went by name would
    // remove both or the wrong one.
    add(window, {"wang1", "w1", "王五", "员工"});
    add(window, {"wang2", "w2", "王五", "员工"});

    recorder.messages.clear();
    window.delete_button()->click(); // nothing selected: the gate does not open
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请选中某个要删除的人！")});

    // The deletion applies to the current item of the list, so wang2 must be selected first.
    window.staff_list()->setCurrentItem(window.staff_list()->topLevelItem(row_of_user(window, "wang2")));
    // The first pass gives a wrong password and must delete nothing; the second gives the right
    // one.
    for (const char* password : {"nope", "pw123"}) {
        const auto gate = when_modal<ManagerPasswordWindow>([password](ManagerPasswordWindow* window) {
            window->password_field()->setText(QString::fromUtf8(password));
            window->ok_button()->click();
            // The gate stays open after a wrong password and has to be closed here, or the click
            // on the delete button would not return.
            if (window->isVisible())
                window->reject();
        });
        recorder.click_and_check(window.delete_button());
    }
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("删除成功！")});
    EXPECT_EQ(row_of_user(window, "wang2"), -1);
    EXPECT_NE(row_of_user(window, "wang1"), -1);
    // wang1 must survive on both sides although the name is the same.
    const QList<QStringList> left{{"wang1", "王五", "员工", "acct1", "总店"}};
    EXPECT_EQ(server_staff().mid(1), left);
    EXPECT_EQ(local_staff(), left);
    EXPECT_EQ(server_log().last(), (QStringList{"删除员工:王五", "0", "老板", "系统设置"}));
    // Here the local text has the same colon as the server's, unlike the entries for adding and
    // changing. The entry records the name and not the user name.
    EXPECT_EQ(local_log().last(), (QStringList{"删除员工:王五", "0", "老板", "系统设置"}));
}

TEST_F(Staff, ServerRefusesUnapprovedAndUnknownChanges) {
    const NamedFields wang{{"用户名", "wang1"}, {"姓名", "王五"}, {"职务", "员工"}};
    // The row is put straight on the server, so there is a second account to log in with before
    // anything has been approved.
    ASSERT_TRUE(server.add_staff("acct1", "总店", "wang1", "王五", "员工", "w1"));
    StoreSession desk = session();
    desk.token.clear();
    // desk logs in as wang1 with the token cleared beforehand. The login must succeed, so that the
    // refusals below are about the missing approval and not about a missing login.
    ASSERT_TRUE(query_once(desk, command::login, {{"用户名", "wang1"}, {"密码", "w1"}}));
    const QString approval_needed = QStringLiteral("敏感操作需要先验证管理密码");
    // The commands are sent directly, without the window, to show that the server itself insists
    // on approval for all three changes.
    const struct {
        int command;
        NamedFields values;
    } writes[] = {{command::delete_staff, wang},
                  {command::add_staff, {{"用户名", "x"}, {"密码", "p"}, {"姓名", "x"}, {"职务", "员工"}}},
                  {command::modify_staff, {{"用户名", "x"}, {"密码", "p"}, {"姓名", "x"}, {"职务", "员工"}, {"原用户名", "wang1"}}}};
    for (const auto& write : writes) {
        const auto refused = send_without_reply(desk, write.command, write.values);
        ASSERT_FALSE(refused) << write.command;
        EXPECT_EQ(refused.error().message, approval_needed);
    }
    // Approved: a user that is not there, or an empty password, is refused all the same.
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    EXPECT_FALSE(send_without_reply(session(), command::delete_staff, {{"用户名", "nobody"}}));
    EXPECT_FALSE(send_without_reply(session(), command::modify_staff,
                                    {{"用户名", "x"}, {"密码", "p"}, {"姓名", "x"}, {"原用户名", "nobody"}}));
    EXPECT_FALSE(send_without_reply(session(), command::add_staff, {{"用户名", "y"}, {"姓名", "y"}}));
    // Only boss and wang1 remain: none of the refused commands has added or removed a row.
    EXPECT_EQ(server_staff().size(), 2);
    // The list never carries passwords.
    const auto list = query_once(session(), command::staff_list);
    ASSERT_TRUE(list);
    // The whole field list is compared, so a password column added to the reply would fail here.
    EXPECT_EQ(list->fields(), (QStringList{"用户名", "姓名", "职务", "授权门店"}));
}

TEST_F(Staff, SearchMarksWholeNamesOnly) {
    // Added before the window is built, since the window loads its list on opening. The rows are
    // then 0 boss, 1 wang1, 2 zhang and 3 wang2.
    for (const auto& [user, name] : {std::pair{"wang1", "王五"}, {"zhang", "张三"}, {"wang2", "王五"}})
        ASSERT_TRUE(server.add_staff("acct1", "总店", user, name, "员工", "x"));
    StaffWindow window(session());
    QTreeWidget& list = *window.staff_list();
    // Returns the rows shown in the highlight colour, and also checks that a row is marked in all
    // four cells or in none.
    const auto marked = [&list] {
        QList<int> rows;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            int cells = 0;
            for (int cell = 0; cell < 4; ++cell)
                cells += list.topLevelItem(row)->foreground(cell).color() == kHighlightText ? 1 : 0;
            EXPECT_TRUE(cells == 0 || cells == 4) << row;
            if (cells == 4)
                rows << row;
        }
        return rows;
    };
    // 王五 marks rows 1 and 3. The following 王 is only part of a name and must mark nothing, which
    // also shows that the marks of the previous search are removed.
    const struct {
        const char* name;
        QList<int> rows;
    } searches[] = {{"王五", {1, 3}}, {"王", {}}, {"张三", {2}}, {"李四", {}}};
    for (const auto& search : searches) {
        window.search_box()->setText(QString::fromUtf8(search.name));
        window.find_button()->click();
        EXPECT_EQ(marked(), search.rows) << search.name;
        EXPECT_TRUE(window.find_button()->isEnabled());
    }
    window.search_box()->clear();
    window.find_button()->click();
    // The messages were not cleared in between, so this single entry also shows that the searches
    // without a match, 王 and 李四, reported nothing.
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请输入查找姓名！")});
}

TEST_F(Staff, OfflineHasNoListAndRefusesToSave) {
    // Set before the window is built, because the list is loaded at that point.
    session().offline = true;
    StaffWindow window(session());
    EXPECT_EQ(window.staff_list()->topLevelItemCount(), 0);
    // A complete entry with the right manager password, so being offline is the only reason left
    // to refuse it.
    fill(window, {"zhang", "zpw1", "张三", "员工"}, "pw123");
    window.save_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此功能！")});
    EXPECT_TRUE(local_staff().isEmpty());
}

TEST_F(Staff, TheOpenerRefusesOffline) {
    session().offline = true;
    // If the window opens after all, the handler records a failure and closes it, so the test ends
    // instead of waiting on a modal window.
    const auto opened = when_modal<StaffWindow>([](StaffWindow* window) {
        ADD_FAILURE() << "the staff window opened offline";
        window->reject();
    });
    open_staff_window(session());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此操作！")});
}
