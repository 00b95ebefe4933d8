// The service item settings window against the real qelmar-server: add, change and delete under the
// manager password, the checks in order, a second desk's item, offline opening.
#include "app/message_window.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sales/manager_password_window.h"
#include "settings/item_settings_window.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/store_test.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kItems = QStringLiteral("项目设置表");
const QString kLog = QStringLiteral("操作日志表");
const QStringList kItemFields{"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QString kAdded = QStringLiteral("项目新增成功！");
const QString kChanged = QStringLiteral("项目修改成功！");
const QString kWrongPassword = QStringLiteral("管理密码输入错误！");

void fill(const ItemFields& fields, const QString& name, const QString& price, const QString& discount,
          const QString& password) {
    fields.name->setText(name);
    fields.price->setText(price);
    fields.discount->setText(discount);
    fields.password->setText(password);
}

// Answers the next manager-password window while the returned watcher lives.
[[nodiscard]] std::unique_ptr<QTimer> answer_manager_window(const QString& password) {
    return when_modal<ManagerPasswordWindow>([password](ManagerPasswordWindow* window) {
        window->password_field()->setText(password);
        window->ok_button()->click();
        if (window->isVisible())
            window->reject();
    });
}

class ItemSettings : public StoreTest {
protected:
    ItemSettingsWindow& open_window() {
        window_ = std::make_unique<ItemSettingsWindow>(session());
        return *window_;
    }
    QList<QStringList> server_items() { return server.rows(kItems, kItemFields); }
    QList<QStringList> local_items() { return local_rows(kItems, kItemFields); }
    // Another front desk of the store adds an item.
    void add_from_second_desk(const QString& name) {
        ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
        ASSERT_TRUE(send_without_reply(session(), command::add_item,
                                       {{"项目名称", name}, {"项目价格", "30"}, {"项目折扣", "10"}}));
        disconnect_server();
    }

    std::unique_ptr<ItemSettingsWindow> window_;
    // Messages show while the add or change still runs: its button must be off then.
    MessageRecorder recorder{[this]() -> const QPushButton* {
        if (!window_)
            return nullptr;
        return window_->tabs()->currentIndex() == ItemSettingsWindow::change_page ? window_->change_button()
                                                                                  : window_->add_button();
    }};
};
} // namespace

TEST_F(ItemSettings, AddAndChangeReachServerLogsMirrorAndBothLists) {
    ItemSettingsWindow& window = open_window();
    window.tabs()->setCurrentIndex(ItemSettingsWindow::add_page);
    fill(window.add_fields(), QStringLiteral("洗剪吹"), QStringLiteral("50"), QStringLiteral("8"), QStringLiteral("pw123"));
    recorder.click_and_check(window.add_button());
    EXPECT_EQ(recorder.messages, QStringList{kAdded});
    const QStringList added{"洗剪吹", "50", "8", "acct1", "总店"};
    EXPECT_EQ(server_items(), QList<QStringList>{added});
    EXPECT_EQ(local_items(), QList<QStringList>{added});
    EXPECT_EQ(list_rows(*window.add_list(), 3), (QList<QStringList>{{"洗剪吹", "50", "8"}}));
    EXPECT_EQ(list_rows(*window.change_list(), 3), list_rows(*window.add_list(), 3));
    EXPECT_TRUE(window.add_fields().name->text().isEmpty());

    window.tabs()->setCurrentIndex(ItemSettingsWindow::change_page);
    window.change_list()->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(window.change_fields().name->text(), QStringLiteral("洗剪吹"));
    EXPECT_EQ(window.change_fields().price->text(), QStringLiteral("50"));
    fill(window.change_fields(), QStringLiteral("精剪"), QStringLiteral("60"), QStringLiteral("9.5"), QStringLiteral("pw123"));
    recorder.click_and_check(window.change_button());
    EXPECT_EQ(recorder.messages, QStringList{kChanged});
    const QStringList changed{"精剪", "60", "9.5", "acct1", "总店"};
    EXPECT_EQ(server_items(), QList<QStringList>{changed});
    EXPECT_EQ(local_items(), QList<QStringList>{changed});
    EXPECT_EQ(list_rows(*window.change_list(), 3), (QList<QStringList>{{"精剪", "60", "9.5"}}));
    EXPECT_EQ(server.rows(kLog, kLogFields),
              (QList<QStringList>{{"项目设置:洗剪吹 价格:50 折扣:8", "0", "老板", "系统设置", "acct1", "总店"},
                                  {"项目修改:精剪 价格:60 折扣:9.5", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(kLog, kLogFields),
              (QList<QStringList>{{"项目设置-洗剪吹 价格:50 折扣:8", "0", "老板", "系统设置", "acct1", "总店"},
                                  {"项目修改-精剪 价格:60 折扣:9.5", "0", "老板", "系统设置", "acct1", "总店"}}));
}

TEST_F(ItemSettings, ChecksComeInOrderAndStoreNothing) {
    struct Case {
        QString name, price, discount, password, message;
        int focused; // 0 name, 1 price, 2 discount, 3 password, -1 not checked
    };
    const QList<Case> add_cases{
        {"", "", "", "", "请输入项目名称！", 0},
        {"洗 剪", "50", "8", "pw123", "项目名称不能包含空格或“￥”！", 0},
        {"洗￥剪", "50", "8", "pw123", "项目名称不能包含空格或“￥”！", 0},
        {"洗=剪", "50", "8", "pw123", "项目名称不能包含“=”！", 0},
        {"洗剪吹", "", "8", "pw123", "请输入项目价格！", 1},
        {"洗剪吹", "abc", "8", "pw123", "请输入项目价格！", 1},
        {"洗剪吹", "-1", "8", "pw123", "请输入项目价格！", 1},
        {"洗剪吹", "50", "", "pw123", "请输入项目折扣！不打折请输入10", 2},
        {"洗剪吹", "50", "11", "pw123", "请输入项目折扣！不打折请输入10", 2},
        {"洗剪吹", "50", "8", "", "请输入管理员密码！", 3},
        {"洗剪吹", "50", "8", "nope", kWrongPassword, -1},
        {"OR", "50", "8", "pw123", "包含系统屏蔽字:  OR  请删除！", -1},
    };
    ItemSettingsWindow& window = open_window();
    window.show();
    QApplication::setActiveWindow(&window);
    window.tabs()->setCurrentIndex(ItemSettingsWindow::add_page);
    const ItemFields& add = window.add_fields();
    const QLineEdit* add_boxes[] = {add.name, add.price, add.discount, add.password};
    for (const Case& c : add_cases) {
        fill(add, c.name, c.price, c.discount, c.password);
        recorder.click_and_check(window.add_button());
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
        if (c.focused >= 0) {
            EXPECT_EQ(window.focusWidget(), add_boxes[c.focused]) << c.message.toStdString();
        }
    }

    window.tabs()->setCurrentIndex(ItemSettingsWindow::change_page);
    recorder.messages.clear();
    window.item_settings_edit();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("您还没有设置过任何项目，请移步新增项目")});
    add_from_second_desk(QStringLiteral("烫发"));
    window.load_item_list();
    recorder.messages.clear();
    window.item_settings_edit();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("请先选择要修改的项目！")});
    window.change_list()->topLevelItem(0)->setSelected(true);
    const ItemFields& change = window.change_fields();
    const QList<Case> change_cases{
        {"", "", "", "", "请输入要修改的项目名称！", 0},
        {"烫发", "", "10", "pw123", "请输入要修改的项目价格！", 1},
        {"烫发", "30", "12", "pw123", "请输入要修改的项目折扣！不打折请输入10", 2},
        {"烫发", "30", "10", "", "请输入管理员密码！", 3},
        {"烫发", "90", "10", "nope", kWrongPassword, -1},
    };
    for (const Case& c : change_cases) {
        fill(change, c.name, c.price, c.discount, c.password);
        recorder.click_and_check(window.change_button());
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.message.toStdString();
    }
    EXPECT_EQ(server_items(), (QList<QStringList>{{"烫发", "30", "10", "acct1", "总店"}}));
    EXPECT_TRUE(local_items().isEmpty());
    EXPECT_TRUE(server.rows(kLog, kLogFields).isEmpty());
}

TEST_F(ItemSettings, TheServerRefusesANameASecondDeskTookMeanwhile) {
    ItemSettingsWindow& window = open_window();
    add_from_second_desk(QStringLiteral("洗剪吹"));
    add_from_second_desk(QStringLiteral("烫发"));
    fill(window.add_fields(), QStringLiteral("洗剪吹"), QStringLiteral("50"), QStringLiteral("8"), QStringLiteral("pw123"));
    recorder.click_and_check(window.add_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("项目名称设置重复！")});

    window.load_item_list();
    window.tabs()->setCurrentIndex(ItemSettingsWindow::change_page);
    window.change_list()->topLevelItem(1)->setSelected(true);
    window.change_fields().name->setText(QStringLiteral("洗剪吹"));
    window.change_fields().password->setText(QStringLiteral("pw123"));
    recorder.click_and_check(window.change_button());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("项目名称设置重复！")});
    EXPECT_EQ(server_items(), (QList<QStringList>{{"洗剪吹", "30", "10", "acct1", "总店"},
                                                  {"烫发", "30", "10", "acct1", "总店"}}));
    EXPECT_TRUE(local_items().isEmpty());
    EXPECT_TRUE(server.rows(kLog, kLogFields).isEmpty());
}

TEST_F(ItemSettings, AddAndChangeNeedTheServersApproval) {
    for (const auto& [number, fields] :
         {std::pair{command::add_item, NamedFields{{"项目名称", "洗剪吹"}, {"项目价格", "50"}, {"项目折扣", "8"}}},
          std::pair{command::change_item,
                    NamedFields{{"原项目名称", "洗剪吹"}, {"项目名称", "精剪"}, {"项目价格", "50"}, {"项目折扣", "8"}}}}) {
        const auto refused = send_without_reply(session(), number, fields);
        ASSERT_FALSE(refused) << number;
        EXPECT_EQ(refused.error().message, QStringLiteral("敏感操作需要先验证管理密码"));
        ASSERT_TRUE(approve_manager(QStringLiteral("nope")));
        EXPECT_FALSE(send_without_reply(session(), number, fields)) << number;
    }
    EXPECT_TRUE(server_items().isEmpty());
}

TEST_F(ItemSettings, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    open_item_settings_window(session());
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此功能！")});
}

TEST_F(ItemSettings, EachListDeletesOnTheServerAndLocally) {
    for (const QString& name : {QStringLiteral("洗剪吹"), QStringLiteral("烫发"), QStringLiteral("染发")}) {
        add_from_second_desk(name);
        ASSERT_TRUE(seed_local_row(kItems, kItemFields, {name, "30", "10", "acct1", "总店"}));
    }
    ItemSettingsWindow& window = open_window();
    for (const ItemSettingsWindow::Page page : {ItemSettingsWindow::add_page, ItemSettingsWindow::change_page}) {
        QTreeWidget* list = page == ItemSettingsWindow::add_page ? window.add_list() : window.change_list();
        list->topLevelItem(0)->setSelected(true);
        const auto answer = answer_manager_window(QStringLiteral("pw123"));
        window.delete_button(page)->click();
    }
    const QList<QStringList> left{{"染发", "30", "10", "acct1", "总店"}};
    EXPECT_EQ(server_items(), left);
    EXPECT_EQ(local_items(), left);
    EXPECT_EQ(list_rows(*window.add_list(), 3), (QList<QStringList>{{"染发", "30", "10"}}));
    EXPECT_EQ(list_rows(*window.change_list(), 3), list_rows(*window.add_list(), 3));
}

TEST_F(ItemSettings, EnterAddsOnTheAddPageAndChangesOnTheChangePage) {
    ItemSettingsWindow& window = open_window();
    window.show();
    window.tabs()->setCurrentIndex(ItemSettingsWindow::add_page);
    fill(window.add_fields(), QStringLiteral("洗剪吹"), QStringLiteral("50"), QStringLiteral("8"), QStringLiteral("pw123"));
    QTest::keyClick(window.add_fields().password, Qt::Key_Return);
    EXPECT_EQ(recorder.messages, QStringList{kAdded});

    window.tabs()->setCurrentIndex(ItemSettingsWindow::change_page);
    window.change_list()->topLevelItem(0)->setSelected(true);
    window.change_fields().price->setText(QStringLiteral("45"));
    window.change_fields().password->setText(QStringLiteral("pw123"));
    recorder.messages.clear();
    QTest::keyClick(window.change_fields().password, Qt::Key_Return);
    EXPECT_EQ(recorder.messages, QStringList{kChanged});
    EXPECT_EQ(server_items(), (QList<QStringList>{{"洗剪吹", "45", "8", "acct1", "总店"}}));
}

TEST_F(ItemSettings, TheDiscountHintAndItsCloseButton) {
    QStringList tips;
    set_message_sink([&](MessageKind kind, const QString& text) {
        if (kind == MessageKind::Tip)
            tips << text;
    });
    ItemSettingsWindow& window = open_window();
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("?"))
            button->click();
    const QString hint = QStringLiteral(
        "项目折扣表示该项目在非会员收费的时候是否打折，填写10表示不打折，填写5表示按照5折收取！方便您搞活动的时候设置！");
    EXPECT_EQ(tips, (QStringList{hint, hint})); // one on each page
    set_message_sink([this](MessageKind, const QString& text) { recorder.messages << text; });

    MessageWindow tip(MessageKind::Tip, hint);
    const QList<QPushButton*> buttons = tip.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("关闭"));
    EXPECT_EQ(MessageWindow(MessageKind::Message, hint).findChildren<QPushButton*>()[0]->text(), QStringLiteral("确定"));
}
