// Card types made, listed and deleted in the card type settings window against the real qelmar-server, the
// server's own checks of the card type writes, and the card types of `qelmar-server add-card-type`.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/card_type_chooser.h"
#include "members/card_type_settings_window.h"
#include "members/card_type_text.h"
#include "sales/manager_password_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/store_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
const QString kItems = QStringLiteral("项目设置表");
const QString kLog = QStringLiteral("操作日志表");
// Here the months come before the promotion discount and the kind stands last, after the store.
// Expected rows must follow this order, which differs from that of the CardType members.
const QStringList kTypeFields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种使用期限", "卡种活动折扣", "卡种包含项目",
                              "授权账号", "授权门店", "卡类型"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QString kSaved = QStringLiteral("卡种设置成功！您可在新增会员直接点选办理！");
using Page = CardTypeSettingsWindow::Page;

// Holds what is typed on a parameter page. The order is name, price, in-store discount, months,
// promotion discount, password, so the months come fourth in each initialiser.
struct Parameters {
    QString name, price, in_store, months, promotion, password;
};

// Overwrites all six fields, so a window used for several cases carries nothing over from the last
// one. The kind is 0 for count cards, 1 for stored-value cards and 2 for period cards, the same
// index as in kCardKinds.
void fill(const CardTypeSettingsWindow& window, int kind, const Parameters& p) {
    const auto& page = window.parameter_page(kind);
    page.name->setText(p.name);
    page.price->setText(p.price);
    page.in_store_discount->setText(p.in_store);
    page.months->setText(p.months);
    page.promotion_discount->setText(p.promotion);
    page.password->setText(p.password);
}

// Returns the first row whose first cell is the name, or null when there is none; callers that are
// not sure of the row must check.
QTreeWidgetItem* row_named(QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

void click_row(QTreeWidget* list, const QString& name) {
    QTreeWidgetItem* row = row_named(list, name);
    ASSERT_NE(row, nullptr) << name.toStdString();
    // The rectangle below is relative to the viewport, so the row must be scrolled into view or
    // the click would miss it.
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

// Types the password into the manager-password window once it opens (empty: closes it unchecked).
[[nodiscard]] std::unique_ptr<QTimer> answer_password(const QString& password) {
    // The password is captured by value, because the callback runs after this function has
    // returned. The caller must keep the returned timer until the window has been answered.
    return when_modal<ManagerPasswordWindow>([password](ManagerPasswordWindow* window) {
        if (password.isEmpty()) {
            window->reject();
            return;
        }
        window->password_field()->setText(password);
        window->ok_button()->click();
    });
}

// Gives 总店 two plain items that card types can include, and 别店 one that must not be offered.
// server_types() and local_types() leave out rows without a card type name, because plain items
// share the table.
class CardTypeSettings : public StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        for (const QString& item : {QStringLiteral("洗浴"), QStringLiteral("搓背")})
            ASSERT_TRUE(server.insert_row(kItems, {"项目名称", "项目价格", "授权账号", "授权门店"}, {item, "30", "acct1", "总店"}));
        // An item of another store under the same account; the item lists in the first test show
        // that it stays out.
        ASSERT_TRUE(server.insert_row(kItems, {"项目名称", "授权账号", "授权门店"}, {"别店项目", "acct1", "别店"}));
    }
    QList<QStringList> server_types() {
        QList<QStringList> named;
        // The plain items seeded in SetUp come back with an empty first cell and are skipped, so
        // an empty result means that no card type was stored.
        for (const QStringList& row : server.rows(kItems, kTypeFields))
            if (!row[0].isEmpty())
                named << row;
        return named;
    }
    QList<QStringList> local_types() {
        QList<QStringList> named;
        for (const QStringList& row : local_rows(kItems, kTypeFields))
            if (!row[0].isEmpty())
                named << row;
        return named;
    }

    MessageRecorder recorder;
};
} // namespace

TEST_F(CardTypeSettings, EachKindIsMadeInTheWindowAndOfferedByTheChooser) {
    struct Case {
        int kind;
        Parameters parameters;
        QString items;
    };
    // The items column is the stored text expected at the end. The count card keeps only the item
    // given a count, the stored-value card writes 0 for the one left marked, and the period card
    // writes 9999 for both.
    const QList<Case> cases{
        {0, {"10次卡", "300", "10", "12", "9", "pw123"}, "洗浴:10&丨"},
        {1, {"500元储值卡", "500", "9.5", "6", "10", "pw123"}, "洗浴:0&丨"},
        {2, {"vip年卡", "1280", "8", "12", "10", "pw123"}, "洗浴:9999&丨搓背:9999&丨"},
    };
    CardTypeSettingsWindow window(session());
    window.show();
    QList<QStringList> expected_rows, expected_server_log, expected_local_log;
    for (const Case& c : cases) {
        recorder.messages.clear();
        // Each kind has two pages in a row, parameters and then items, so kind 2 starts four pages
        // after the first parameter page.
        window.show_page(Page::count_parameters + 2 * c.kind);
        EXPECT_EQ(window.focusWidget(), window.parameter_page(c.kind).name);
        fill(window, c.kind, c.parameters);
        window.parameter_page(c.kind).next->click();
        // Fatal, since the item list is filled only when the first step was accepted. The recorded
        // messages are printed to tell why it was refused.
        ASSERT_EQ(window.tabs()->currentIndex(), Page::count_items + 2 * c.kind) << recorder.messages.join(u' ').toStdString();
        QTreeWidget* list = window.item_page(c.kind).list;
        // A count card starts at 0 uses per item, while the other kinds start with every item
        // marked.
        const QString start = c.kind == 0 ? QStringLiteral("0") : QStringLiteral("选中");
        EXPECT_EQ(list_rows(*list), (QList<QStringList>{{"洗浴", start}, {"搓背", start}}));
        if (c.kind == 0) {
            click_row(list, "洗浴");
            EXPECT_EQ(window.count_item_caption()->text(), QStringLiteral("洗浴"));
            QTest::keyClicks(window.count_field(), "10"); // replaces the row's "0"
            // The typed count reaches the row at once, with no separate confirmation.
            EXPECT_EQ(row_named(list, "洗浴")->text(1), QStringLiteral("10"));
        }
        // Items start marked, so one click takes 搓背 out of the stored-value card.
        if (c.kind == 1)
            click_row(list, "搓背");
        if (c.kind == 1)
            EXPECT_EQ(row_named(list, "搓背")->text(1), QStringLiteral("取消选中"));
        window.item_page(c.kind).save->click();
        EXPECT_EQ(recorder.messages, QStringList{kSaved});
        EXPECT_EQ(window.tabs()->currentIndex(), Page::kind_page);
        // A saved card type leaves no input behind: name, password and item list are emptied, and
        // the window returns to the choice of kind.
        EXPECT_TRUE(window.parameter_page(c.kind).name->text().isEmpty());
        EXPECT_TRUE(window.parameter_page(c.kind).password->text().isEmpty());
        EXPECT_EQ(list->topLevelItemCount(), 0);
        const Parameters& p = c.parameters;
        expected_rows << QStringList{p.name, p.price, p.in_store, p.months, p.promotion, c.items, "acct1", "总店", kCardKinds[c.kind]};
        // The server log puts a colon after 卡种设置 and the local log a dash. The amount is 0, since
        // making a card type moves no money.
        expected_server_log << QStringList{"卡种设置:" + p.name, "0", "老板", "系统设置", "acct1", "总店"};
        expected_local_log << QStringList{"卡种设置-" + p.name, "0", "老板", "系统设置", "acct1", "总店"};
    }
    EXPECT_EQ(window.count_item_caption()->text(), QString());
    // The same rows, in the order they were made, must be on the server and in the local file.
    EXPECT_EQ(server_types(), expected_rows);
    EXPECT_EQ(local_types(), expected_rows);
    EXPECT_EQ(server.rows(kLog, kLogFields), expected_server_log);
    EXPECT_EQ(local_rows(kLog, kLogFields), expected_local_log);

    // The list shows the promotion discount before the months, the reverse of kTypeFields, and the
    // items in readable form instead of the stored text.
    window.list_button()->click();
    EXPECT_EQ(list_rows(*window.card_type_list()),
              (QList<QStringList>{{"10次卡", "300", "10", "9", "12", "洗浴 10次"},
                                  {"500元储值卡", "500", "9.5", "10", "6", "洗浴"},
                                  {"vip年卡", "1280", "8", "10", "12", "洗浴 不限次，搓背 不限次"}}));

    CardTypeChooser chooser(session());
    QStringList offered;
    // The names are read back from the button tags, which proves that types made in the window
    // survive the tag's own marks.
    for (QPushButton* button : chooser.choose_buttons())
        offered << card_type_from_tag(button->property("card_type_tag").toString()).name;
    EXPECT_EQ(offered, (QStringList{"10次卡", "500元储值卡", "vip年卡"}));
}

TEST_F(CardTypeSettings, RefusalsStoreNothing) {
    struct Case {
        int kind;
        Parameters parameters;
        QString message;
        QString zero_item_counts; // count card: the 次数 typed into 洗浴 before saving; empty: step 1 refuses
    };
    // Valid in every field, so each case below fails only through the value it changes, or through
    // the item counts.
    const Parameters ok{"卡", "300", "10", "12", "10", "pw123"};
    // Returns a changed copy, so a case never alters the base for the next one.
    const auto with = [&](auto change) {
        Parameters p = ok;
        change(p);
        return p;
    };
    // The months take plain ASCII digits only: 12.0, 1e1 and full-width digits are refused
    // although they can be read as numbers. Prices stop at two decimals and discounts at 10. The
    // last three cases pass the parameter page and are refused on saving, either for want of a
    // usable count or for the blocked word SELECT in the name.
    const QList<Case> cases{
        {0, with([](Parameters& p) { p.name.clear(); }), "请输入卡片的名字，例如10次卡！", {}},
        {1, with([](Parameters& p) { p.name.clear(); }), "请输入卡片的名字，例如500元储值卡！", {}},
        {2, with([](Parameters& p) { p.name.clear(); }), "请输入卡片的名字，例如vip年卡！", {}},
        {0, with([](Parameters& p) { p.price.clear(); }), "请输入卡片的价格！", {}},
        {0, with([](Parameters& p) { p.price = "abc"; }), "请输入卡片的价格！", {}},
        {0, with([](Parameters& p) { p.months.clear(); }), "请输入卡片的使用期限，单位为月！", {}},
        {0, with([](Parameters& p) { p.months = "12.0"; }), "请输入卡片的使用期限，单位为月！", {}},
        {0, with([](Parameters& p) { p.months = "1.5"; }), "请输入卡片的使用期限，单位为月！", {}},
        {0, with([](Parameters& p) { p.months = "1e1"; }), "请输入卡片的使用期限，单位为月！", {}},
        {0, with([](Parameters& p) { p.months = "１２"; }), "请输入卡片的使用期限，单位为月！", {}},
        {0, with([](Parameters& p) { p.price = "99.999"; }), "请输入卡片的价格！", {}},
        {0, with([](Parameters& p) { p.in_store.clear(); }), "请输入卡片的场内折扣，默认请输入10，表示不打折！", {}},
        {0, with([](Parameters& p) { p.in_store = "10.5"; }), "请输入卡片的场内折扣，默认请输入10，表示不打折！", {}},
        {0, with([](Parameters& p) { p.promotion = "abc"; }), "请输入卡片的活动折扣，默认请输入10，表示不打折！", {}},
        {0, with([](Parameters& p) { p.password.clear(); }), "请输入管理密码！", {}},
        {0, with([](Parameters& p) { p.name = "卡价格:1"; }), "卡片名称不能包含“价格:”或“！11！”！", {}},
        {0, with([](Parameters& p) { p.password = "nope"; }), "管理密码输入错误！", {}},
        {0, ok, "您还未设置任何项目的次数！如果没有设置项目，请移步项目设置！", "0"},
        {0, ok, "您还未设置任何项目的次数！如果没有设置项目，请移步项目设置！", "abc"},
        {0, with([](Parameters& p) { p.name = "select 卡"; }), "包含系统屏蔽字:  SELECT  请删除！", "5"},
    };
    CardTypeSettingsWindow window(session());
    window.show();
    for (const Case& c : cases) {
        recorder.messages.clear();
        fill(window, c.kind, c.parameters);
        window.parameter_page(c.kind).next->click();
        // An empty last value means the first page already refused, so there is no item page to
        // save.
        if (!c.zero_item_counts.isEmpty()) {
            ASSERT_EQ(window.tabs()->currentIndex(), Page::count_items) << c.message.toStdString();
            // Sets the cell directly instead of typing into the count field, so the check at
            // saving also meets text such as "abc".
            row_named(window.item_page(0).list, "洗浴")->setText(1, c.zero_item_counts);
            window.item_page(0).save->click();
        }
        // Exactly one message per attempt: the checks stop at the first fault.
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
        EXPECT_TRUE(window.parameter_page(c.kind).next->isEnabled());
        EXPECT_TRUE(window.item_page(c.kind).save->isEnabled());
    }
    // A stored-value card with every item unmarked.
    recorder.messages.clear();
    fill(window, 1, ok);
    window.parameter_page(1).next->click();
    // Both items start marked, so one click on each leaves none.
    click_row(window.item_page(1).list, "洗浴");
    click_row(window.item_page(1).list, "搓背");
    window.item_page(1).save->click();
    EXPECT_EQ(recorder.messages, QStringList{"您还未选中任何项目！如果没有设置项目，请移步项目设置！"});
    // Read after all the cases, so a single write by any of them would show in one of these four
    // checks.
    EXPECT_TRUE(server_types().isEmpty());
    EXPECT_TRUE(local_types().isEmpty());
    EXPECT_TRUE(server.rows(kLog, kLogFields).isEmpty());
    EXPECT_TRUE(local_rows(kLog, kLogFields).isEmpty());

    // A name the store has already: the server refuses the second.
    ASSERT_TRUE(server.run_tool({"add-card-type", "acct1", "总店", "次卡", "卡", "100", "10", "10", "1", "洗浴:1&丨"}));
    // The tool has put 卡 on the server only. The window cannot know the name is taken, so the
    // refusal must come from the server.
    recorder.messages.clear();
    fill(window, 0, ok);
    window.parameter_page(0).next->click();
    // A valid count is needed here, or the check for missing counts would answer first.
    row_named(window.item_page(0).list, "洗浴")->setText(1, "3");
    window.item_page(0).save->click();
    EXPECT_EQ(recorder.messages, QStringList{"该卡种名称已存在！"});
    EXPECT_EQ(server_types().size(), 1);
    // The local file is still empty, so a refused save must not leave a local copy that the server
    // does not have.
    EXPECT_TRUE(local_types().isEmpty());
}

TEST_F(CardTypeSettings, ServerChecksItsCardTypeWrites) {
    // Sends a card type straight to the server, past the window's checks. The six values pair with
    // the names by position, months before promotion discount.
    const auto add = [this](int command, const QStringList& values) {
        NamedFields fields;
        const QStringList names{"卡种名称", "卡种价格", "卡种场内折扣", "卡种使用期限", "卡种活动折扣", "卡种包含项目"};
        for (int i = 0; i < names.size(); ++i)
            fields.insert(names[i], values[i]);
        return send_without_reply(session(), command, fields);
    };
    const QStringList good{"卡", "300", "10", "12", "10", "洗浴:10&丨"};
    // These values are valid and sent before the approval, so the refusal can only be for the
    // missing manager password.
    const auto refused = add(command::add_count_card_type, good);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("敏感操作需要先验证管理密码"));

    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    struct Case {
        int command;
        QStringList values;
    };
    // Each row spoils one value of the good set. An item text needs its closing mark &丨, and its
    // name may not hold a mark of the tag such as ！11！. The counts must suit the command: above 0
    // for count cards, 0 for stored-value cards and 9999 for period cards.
    const QList<Case> cases{
        {command::add_count_card_type, {"", "300", "10", "12", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡价格:", "300", "10", "12", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "abc", "10", "12", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "-1", "10", "12", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "300", "0", "12", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "300", "10", "12", "10.5", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "300", "10", "-1", "10", "洗浴:10&丨"}},
        {command::add_count_card_type, {"卡", "300", "10", "12", "10", ""}},
        {command::add_count_card_type, {"卡", "300", "10", "12", "10", "洗浴:0&丨"}},
        {command::add_count_card_type, {"卡", "300", "10", "12", "10", "洗浴:10"}},
        {command::add_count_card_type, {"卡", "300", "10", "12", "10", "洗！11！浴:10&丨"}},
        {command::add_stored_value_card_type, {"卡", "300", "10", "12", "10", "洗浴:10&丨"}},
        {command::add_period_card_type, {"卡", "300", "10", "12", "10", "洗浴:0&丨"}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(add(c.command, c.values)) << c.values.join(u' ').toStdString();
    // Also shows that the valid request sent before the approval stored nothing.
    EXPECT_TRUE(server_types().isEmpty());
    // The lower edges are allowed: price 0, 0 months and a discount of 0.5, whereas a discount of
    // 0 is refused above.
    EXPECT_TRUE(add(command::add_period_card_type, {"年卡", "0", "10", "0", "0.5", "洗浴:9999&丨搓背:9999&丨"}));
    // A name is unique in the store across kinds: this is a valid count card, refused because a
    // period card already bears its name.
    EXPECT_FALSE(add(command::add_count_card_type, {"年卡", "1", "10", "1", "10", "洗浴:1&丨"}));
    EXPECT_EQ(server_types().size(), 1);
}

TEST_F(CardTypeSettings, DeleteKeepsAnotherStoresNamesake) {
    const QStringList fields{"卡种名称", "卡种价格", "卡种场内折扣", "卡种活动折扣", "卡种使用期限", "卡种包含项目", "卡类型",
                             "授权账号", "授权门店"};
    for (const QString& store : {QStringLiteral("总店"), QStringLiteral("别店")}) {
        // Follows the local field list above, with the promotion discount before the months, not
        // kTypeFields.
        const QStringList values{"10次卡", "300", "10", "10", "12", "洗浴:10&丨", "次卡", "acct1", store};
        ASSERT_TRUE(server.insert_row(kItems, fields, values));
        ASSERT_TRUE(seed_local_row(kItems, fields, values));
    }
    // A local namesake of this store with other cells is another card type.
    ASSERT_TRUE(seed_local_row(kItems, fields, {"10次卡", "200", "10", "10", "12", "洗浴:5&丨", "次卡", "acct1", "总店"}));
    CardTypeSettingsWindow window(session());
    window.load_card_type_list();
    // Only one row, although the local file holds two of that name for this store: the list comes
    // from the server.
    ASSERT_EQ(list_rows(*window.card_type_list()), (QList<QStringList>{{"10次卡", "300", "10", "10", "12", "洗浴 10次"}}));
    // The deletion works on the current row, so one has to be selected first.
    window.card_type_list()->setCurrentItem(window.card_type_list()->topLevelItem(0));

    {
        // The watcher ends with this block. If it lived on, it could also close the password
        // window of the second attempt.
        const auto closed = answer_password({});
        window.delete_selected_card_type();
    }
    // Closing the password window counts as a failed check, and both server rows stay.
    EXPECT_EQ(recorder.messages, QStringList{"密码验证错误！删除失败"});
    EXPECT_EQ(server_types().size(), 2);

    recorder.messages.clear();
    {
        const auto answered = answer_password(QStringLiteral("pw123"));
        window.delete_selected_card_type();
    }
    EXPECT_EQ(recorder.messages, QStringList{"卡种删除成功！"});
    // The deleted row leaves the list at once, without loading it again.
    EXPECT_EQ(window.card_type_list()->topLevelItemCount(), 0);
    // The row of 别店 as kTypeFields reads it, with the months before the promotion discount.
    const QStringList other{"10次卡", "300", "10", "12", "10", "洗浴:10&丨", "acct1", "别店", "次卡"};
    EXPECT_EQ(server_types(), QList<QStringList>{other});
    // The local deletion compares the other cells as well as the name, so this store's second 10次卡
    // at 200 stays along with the other store's card type.
    EXPECT_EQ(local_types(), (QList<QStringList>{other, {"10次卡", "200", "10", "12", "10", "洗浴:5&丨", "acct1", "总店", "次卡"}}));
    // One line only, so the attempt with the closed password window logged nothing.
    EXPECT_EQ(server.rows(kLog, kLogFields), (QList<QStringList>{{"卡种删除:10次卡", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(kLog, kLogFields), (QList<QStringList>{{"卡种删除-10次卡", "0", "老板", "系统设置", "acct1", "总店"}}));
}

TEST_F(CardTypeSettings, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    // Called through the opening function rather than the constructor, since that is where the
    // offline check is made.
    open_card_type_settings(session());
    EXPECT_EQ(recorder.messages, QStringList{"断网情况下不支持此操作！"});
}

TEST_F(CardTypeSettings, ClipButtonsShowOnlyWebAddresses) {
    // Set before the window is built, because it reads the addresses in its constructor. They are
    // unset straight afterwards, so no later test sees them.
    qputenv("QELMAR_HELP_CARD_TYPE_CLIP1", "https://example.org/clip1");
    qputenv("QELMAR_HELP_CARD_TYPE_CLIP2", "file:///etc/passwd");
    CardTypeSettingsWindow window(session());
    qunsetenv("QELMAR_HELP_CARD_TYPE_CLIP1");
    qunsetenv("QELMAR_HELP_CARD_TYPE_CLIP2");
    ASSERT_EQ(window.clip_buttons().size(), 3);
    // The window is never shown, so isVisible() would be false for all three buttons. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_FALSE(window.clip_buttons()[0]->isHidden());
    EXPECT_TRUE(window.clip_buttons()[1]->isHidden());
    // No address is set for the third clip, and a button without one is hidden just like the one
    // with a file address.
    EXPECT_TRUE(window.clip_buttons()[2]->isHidden());
    // The order of the tabs matters beyond the titles: the two pages of a kind must stay side by
    // side for the page arithmetic used in these tests.
    const QStringList titles{"类型", "次卡参数设置", "次卡项目设置", "储值卡参数设定", "储值卡项目设置", "年限卡参数设定",
                             "年限卡项目设置", "所有卡种"};
    QStringList shown;
    for (int page = 0; page < window.tabs()->count(); ++page)
        shown << window.tabs()->tabText(page);
    EXPECT_EQ(shown, titles);
}

TEST_F(CardTypeSettings, AWheelStepMovesThePanelBy200) {
    CardTypeSettingsWindow window(session());
    window.resize(760, 120); // lower than the pages: the panel scrolls
    window.show();
    QScrollBar* bar = window.panel()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the pages fit; nothing to scroll";
    bar->setMaximum(1000); // room for whole steps, whatever the pages' height on this font
    // One wheel step is 120 units in Qt, and a negative value turns towards the user, which moves
    // the content down. sendEvent delivers the event before it returns, so the bar can be read
    // straight away.
    const auto wheel = [&window](int steps) {
        const QPointF at(10, 10);
        QWheelEvent event(at, window.panel()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, steps * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.panel()->viewport(), &event);
    };
    wheel(-1);
    EXPECT_EQ(bar->value(), 200);
    // The method called directly must move as far as a wheel event does: 200 more, to 400.
    window.scroll_card_type_panel(-1);
    EXPECT_EQ(bar->value(), 400);
    // One step up by each way takes the bar from 400 to 200 and then to 0.
    wheel(1);
    window.scroll_card_type_panel(1);
    EXPECT_EQ(bar->value(), 0);
    window.scroll_card_type_panel(1); // never above the top
    EXPECT_EQ(bar->value(), 0);
}

TEST(AddCardTypeTool, MakesTypesOnAFreshDatabaseThatTheChooserReads) {
    // This test does not use the store fixture, so it has to see to the Qt application, the server
    // and the login itself. The application comes first because the server helper and the link
    // depend on Qt.
    test_application();
    TestServer server;
    ASSERT_TRUE(server.start()); // makes the PostgreSQL database; the tool then finds it empty
    // After the kind and name, the tool takes price, in-store discount, promotion discount, months
    // and items, in that order.
    ASSERT_TRUE(server.run_tool({"add-card-type", "demo", "总店", "次卡", "10次卡", "300", "10", "9", "12", "洗浴:10&丨"}));
    ASSERT_TRUE(server.run_tool({"add-card-type", "demo", "总店", "储值卡", "500元储值卡", "500", "9", "10", "12", "洗浴:0&丨"}));
    // The same type again is refused, and so is the unknown kind 金卡 on the next line; the list at
    // the end shows that neither was stored.
    EXPECT_FALSE(server.run_tool({"add-card-type", "demo", "总店", "储值卡", "500元储值卡", "500", "9", "10", "12", "洗浴:0&丨"}));
    EXPECT_FALSE(server.run_tool({"add-card-type", "demo", "总店", "金卡", "金卡", "500", "9", "10", "12", "洗浴:0&丨"}));
    ASSERT_TRUE(log_in_test_store(server, "demo", "总店"));
    const auto types = card_types::list(program_session());
    ASSERT_TRUE(types);
    // CardType has the items before the months, while the tool takes the months first, so the last
    // values look swapped against the calls above.
    EXPECT_EQ(*types, (QList<CardType>{{"10次卡", "300", "10", "9", "洗浴:10&丨", "12", "次卡"},
                                       {"500元储值卡", "500", "9", "10", "洗浴:0&丨", "12", "储值卡"}}));
    // The link belongs to the program and not to this test, so it is closed before the local
    // server object goes away.
    disconnect_server();
}
