// Package tickets made, listed and deleted in the package ticket window against the real qelmar-server.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/package_ticket_window.h"
#include "sales/manager_password_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Holds both the single items and the tickets. Rows of the two kinds are told apart by whether
// 套票名称 is filled.
const QString kItems = QStringLiteral("项目设置表");
const QString kLog = QStringLiteral("操作日志表");
// The ticket name must stay first, because named() looks at column 0 to pick out the tickets.
const QStringList kTicketFields{"套票名称", "套票金额", "套票包含项目", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};

// Sends a real mouse click to the viewport, whose coordinates visualItemRect() uses. The window
// should be shown first, so that the rows are laid out.
void click_row(QTreeWidget* list, int index) {
    QTreeWidgetItem* row = list->topLevelItem(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

void fill(PackageTicketWindow& window, const QString& name, const QString& amount, const QString& password) {
    window.name_field()->setText(name);
    window.amount_field()->setText(amount);
    window.password_field()->setText(password);
}

class PackageTickets : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        // These rows carry no ticket name. They give the window something to choose from and are
        // left out by named().
        for (const QString& item : {QStringLiteral("洗浴"), QStringLiteral("搓背"), QStringLiteral("足疗")})
            ASSERT_TRUE(server.insert_row(kItems, {"项目名称", "授权账号", "授权门店"}, {item, "acct1", "总店"}));
    }
    // Keeps only rows with a ticket name. Without this the three seeded items would be counted as
    // tickets, and the tests that expect an empty list could not hold.
    QList<QStringList> named(const QList<QStringList>& rows) {
        QList<QStringList> tickets;
        for (const QStringList& row : rows)
            if (!row[0].isEmpty())
                tickets << row;
        return tickets;
    }
    QList<QStringList> server_tickets() { return named(server.rows(kItems, kTicketFields)); }
    QList<QStringList> local_tickets() { return named(local_rows(kItems, kTicketFields)); }

    // The lambda captures the fixture and reads window_ each time it is called, because a test
    // makes its window only after the fixture exists. Until then it yields null.
    MessageRecorder recorder{[this] { return window_ ? window_->save_button() : nullptr; }};
    // Not owned: it points to a window on the test's stack and is set only by tests that press the
    // save button.
    PackageTicketWindow* window_ = nullptr;
};
} // namespace

TEST_F(PackageTickets, TicketIsSavedListedAndLogged) {
    PackageTicketWindow window(session());
    window_ = &window;
    window.show();
    EXPECT_EQ(list_rows(*window.item_list()), (QList<QStringList>{{"洗浴", "取消选中"}, {"搓背", "取消选中"}, {"足疗", "取消选中"}}));
    // A click turns the mark of a row over. Rows 0 and 2 are clicked once and end up chosen, while
    // row 1 is clicked twice and is back to 取消选中.
    click_row(window.item_list(), 0);
    click_row(window.item_list(), 2);
    click_row(window.item_list(), 1);
    click_row(window.item_list(), 1);
    EXPECT_EQ(window.item_list()->topLevelItem(2)->text(1), QStringLiteral("选中"));
    fill(window, "A组套票", "88", "pw123");
    recorder.click_and_check(window.save_button());
    EXPECT_EQ(recorder.messages, QStringList{"套票设置成功！"});
    // Each chosen item is followed by 丨, the last one too, and the unchosen 搓背 is missing: 洗浴丨足疗丨.
    const QStringList row{"A组套票", "88", "洗浴丨足疗丨", "acct1", "总店"};
    EXPECT_EQ(server_tickets(), QList<QStringList>{row});
    EXPECT_EQ(local_tickets(), QList<QStringList>{row});
    // The log amount is 0 although the ticket costs 88. The server's text has a colon before the
    // name and the local one a hyphen, so the two rows are compared separately.
    EXPECT_EQ(server.rows(kLog, kLogFields), (QList<QStringList>{{"增加套票:A组套票", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"增加套票-A组套票", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_TRUE(window.name_field()->text().isEmpty());
    EXPECT_TRUE(window.amount_field()->text().isEmpty());
    EXPECT_TRUE(window.password_field()->text().isEmpty());
    // A successful save also clears the marks, so the next ticket does not start with the items of
    // this one.
    for (const QStringList& item : list_rows(*window.item_list()))
        EXPECT_EQ(item[1], QStringLiteral("取消选中"));

    window.list_button()->click();
    // Loading has to replace the rows, not append to them. Otherwise the one ticket would be
    // listed twice.
    window.list_button()->click(); // twice shows the list once
    EXPECT_EQ(window.tabs()->currentIndex(), 1);
    EXPECT_EQ(list_rows(*window.ticket_list()), (QList<QStringList>{{"A组套票", "88", "洗浴丨足疗丨"}}));

    recorder.messages.clear();
    window.hint_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"设置套票后可在非会员收费处直接点选出票！"});
}

TEST_F(PackageTickets, RefusalsStoreNothing) {
    struct Case {
        QString name, amount, password;
        bool choose;
        QString message;
    };
    // Each row is wrong in one respect only, so its message can be tied to one check. An amount of
    // mere spaces or of words such as 八十 is treated like a missing one.
    const QList<Case> cases{
        {"", "88", "pw123", true, "请输入套票的名称，例如A组套票"},
        {"A组", "", "pw123", true, "请输入套票的金额"},
        {"A组", "  ", "pw123", true, "请输入套票的金额"},
        {"A组", "八十", "pw123", true, "请输入套票的金额"},
        {"A组", "88", "", true, "请输入管理密码"},
        {"A组", "88", "nope", true, "管理密码输入错误！"},
        {"A组", "88", "pw123", false, "您未选中任何项目！"},
        {"select 组", "88", "pw123", true, "包含系统屏蔽字:  SELECT  请删除！"},
    };
    PackageTicketWindow window(session());
    window_ = &window;
    window.show();
    for (const Case& c : cases) {
        // The choice lives in the text of column 1, which saving reads, so writing the text has
        // the same effect as a click. It is set in both directions because the window is reused.
        window.item_list()->topLevelItem(0)->setText(1, c.choose ? "选中" : "取消选中");
        fill(window, c.name, c.amount, c.password);
        recorder.messages.clear();
        window.save_button()->click();
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
        EXPECT_TRUE(window.save_button()->isEnabled());
        // A refusal keeps the input, unlike a successful save, which clears it.
        EXPECT_EQ(window.name_field()->text(), c.name);
    }
    // Checked once after all the cases: a single stored ticket or log row from one of them would
    // show here.
    EXPECT_TRUE(server_tickets().isEmpty());
    EXPECT_TRUE(local_tickets().isEmpty());
    EXPECT_TRUE(server.rows(kLog, kLogFields).isEmpty());
}

TEST_F(PackageTickets, SameNamedTicketsGoOneAtATimeAndOtherStoresStay) {
    const QStringList fields{"套票名称", "套票金额", "套票包含项目", "授权账号", "授权门店"};
    // The first two share name, account and store and differ in amount and items. The third equals
    // the first except for its store, so a deletion has to match all of these to hit one row.
    const QList<QStringList> seeded{{"A组", "88", "洗浴丨", "acct1", "总店"},
                                    {"A组", "99", "搓背丨", "acct1", "总店"},
                                    {"A组", "88", "洗浴丨", "acct1", "别店"}};
    for (const QStringList& values : seeded) {
        ASSERT_TRUE(server.insert_row(kItems, fields, values));
        ASSERT_TRUE(seed_local_row(kItems, fields, values));
    }
    PackageTicketWindow window(session());
    // Called directly, so the list is filled without showing the window or changing the tab.
    window.load_ticket_list();
    ASSERT_EQ(list_rows(*window.ticket_list()), (QList<QStringList>{{"A组", "88", "洗浴丨"}, {"A组", "99", "搓背丨"}}));

    window.ticket_list()->setCurrentItem(nullptr);
    window.delete_selected_ticket(); // no row chosen: nothing happens
    EXPECT_TRUE(recorder.messages.isEmpty());

    window.ticket_list()->setCurrentItem(window.ticket_list()->topLevelItem(0));
    {
        // The watcher lives in its own block, so it is gone before the next one for the same
        // window type is set up.
        const auto closed = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* w) { w->reject(); });
        window.delete_selected_ticket();
    }
    EXPECT_EQ(recorder.messages, QStringList{"密码验证错误！删除失败"});
    // Closing the password window counts as a failed check, so all three tickets are still on the
    // server.
    EXPECT_EQ(server_tickets().size(), 3);

    recorder.messages.clear();
    {
        const auto answered = when_modal<ManagerPasswordWindow>([](ManagerPasswordWindow* w) {
            w->password_field()->setText("pw123");
            w->ok_button()->click();
        });
        window.delete_selected_ticket();
    }
    EXPECT_EQ(recorder.messages, QStringList{"套票删除成功！"});
    EXPECT_EQ(list_rows(*window.ticket_list()), (QList<QStringList>{{"A组", "99", "搓背丨"}}));
    // Only the 88 ticket of 总店 is gone. Matching by name alone would have taken the 99 one as
    // well, and leaving out the store would have taken the one of 别店.
    const QList<QStringList> left{seeded[1], seeded[2]};
    EXPECT_EQ(server_tickets(), left);
    EXPECT_EQ(local_tickets(), left);
    // One log row after two attempts: the cancelled deletion wrote none.
    EXPECT_EQ(server.rows(kLog, kLogFields), (QList<QStringList>{{"删除套票:A组", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"删除套票-A组", "0", "老板", "系统设置", "acct1", "总店"}}));
}

TEST_F(PackageTickets, WithoutApprovalOrOfflineNothingChanges) {
    const NamedFields ticket{{"套票名称", "A组"}, {"套票金额", "88"}, {"套票包含项目", "洗浴丨"}};
    // Sent without the window, to show that the server itself asks for the approval and does not
    // rely on the password field of the form.
    const auto refused = send_without_reply(session(), command::add_package_ticket, ticket);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("敏感操作需要先验证管理密码"));
    // From here on approval is given, so the refusals below come from the data: an amount that is
    // no number, an empty item list and a ticket that does not exist.
    ASSERT_TRUE(approve_manager("pw123"));
    EXPECT_FALSE(send_without_reply(session(), command::add_package_ticket,
                                    {{"套票名称", "A组"}, {"套票金额", "abc"}, {"套票包含项目", "洗浴丨"}}));
    EXPECT_FALSE(send_without_reply(session(), command::add_package_ticket,
                                    {{"套票名称", "A组"}, {"套票金额", "88"}, {"套票包含项目", ""}}));
    EXPECT_FALSE(send_without_reply(session(), command::delete_package_ticket, ticket)); // none of that name
    EXPECT_TRUE(server_tickets().isEmpty());

    session().offline = true;
    open_package_tickets(session());
    // The only message in the whole test: commands sent directly return their error to the caller
    // and show nothing.
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}
