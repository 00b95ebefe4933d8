// Item deletion under the manager-password gate against the real qelmar-server (refused offline), and the
// offline manager-password check of the password boxes.
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "sales/manager_password_window.h"
#include "settings/item_deletion.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
const QString kItems = QStringLiteral("项目设置表");
const QString kLog = QStringLiteral("操作日志表");
const QStringList kItemFields{"项目名称", "代金券名称", "授权账号", "授权门店"};
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QString kDeleted =
    QStringLiteral("项目删除成功！如项目和某会员卡挂钩该卡片将不能正常使用，您可重新添加此项目即可！");
const QString kNotVerified = QStringLiteral("密码验证错误！删除失败");
const QString kNoItem = QStringLiteral("请先选择要删除的项目！");
const QString kWrongPassword = QStringLiteral("管理密码输入错误！");

// Item rows: 剪发 twice and 洗头 of this store, 剪发 of another store, and a voucher (no item name).
const QList<QStringList> kSeedItems{
    {"剪发", "", "acct1", "总店"}, {"剪发", "", "acct1", "总店"}, {"剪发", "", "acct1", "别店"},
    {"洗头", "", "acct1", "总店"}, {"", "10元代金券", "acct1", "总店"},
};
// The server holds one item of a name per store.
const QList<QStringList> kServerSeedItems{kSeedItems[0], kSeedItems[2], kSeedItems[3], kSeedItems[4]};
const QList<QStringList> kAfterDeletion{
    {"剪发", "", "acct1", "别店"}, {"洗头", "", "acct1", "总店"}, {"", "10元代金券", "acct1", "总店"}};

// Answers the next manager-password window while the returned watcher lives: types the password and
// presses OK; a window still open afterwards (wrong password) is closed, so exec() always returns.
[[nodiscard]] std::unique_ptr<QTimer> answer_manager_window(const QString& password) {
    return when_modal<ManagerPasswordWindow>([password](ManagerPasswordWindow* window) {
        window->password_field()->setText(password);
        window->ok_button()->click();
        if (window->isVisible())
            window->reject();
    });
}

void fill_list(QTreeWidget& list, const QStringList& names) {
    for (const QString& name : names)
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{name, QStringLiteral("30")}));
}

QStringList list_names(const QTreeWidget& list) {
    QStringList names;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        names << list.topLevelItem(i)->text(0);
    return names;
}

void select_row(QTreeWidget& list, int row) { list.topLevelItem(row)->setSelected(true); }

class ItemDeletion : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_test_store(server));
        fill_list(list, {QStringLiteral("剪发"), QStringLiteral("洗头"), QString()});
    }
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    StoreSession& session() { return program_session(); }

    void seed_server_items() {
        for (const QStringList& row : kServerSeedItems)
            ASSERT_TRUE(server.insert_row(kItems, kItemFields, row));
    }
    void seed_local_items() {
        for (const QStringList& row : kSeedItems)
            ASSERT_TRUE(seed_local_row(kItems, kItemFields, row));
    }
    QList<QStringList> server_items() { return server.rows(kItems, kItemFields); }

    QApplication& app = test_application(); // before the list
    TestServer server;
    MessageRecorder recorder;
    QTreeWidget list;
};

void seed_local_staff() {
    const struct {
        const char *user, *password, *post, *store;
    } staff[] = {{"boss", "pw123", "管理", "总店"}, {"other", "pw999", "管理", "别店"}, {"clerk", "pw777", "员工", "总店"}};
    for (const auto& s : staff)
        ASSERT_TRUE(seed_local_row(QStringLiteral("员工表"),
                                   {{"用户名", s.user}, {"密码", hash_password(s.password)}, {"姓名", s.user},
                                    {"职务", s.post}, {"授权账号", "acct1"}, {"授权门店", s.store}}));
}
} // namespace

TEST_F(ItemDeletion, OnlineDeletesTheItemOfThisStoreAndLogsIt) {
    seed_server_items();
    seed_local_items(); // the local mirror loses the item too, so offline never sells it
    select_row(list, 0);
    const auto answer = answer_manager_window(QStringLiteral("pw123"));
    delete_selected_item(session(), list);

    EXPECT_EQ(recorder.messages, QStringList{kDeleted});
    EXPECT_EQ(server_items(), kAfterDeletion);
    EXPECT_EQ(server.rows(kLog, kLogFields),
              (QList<QStringList>{{"项目删除:剪发", "0", "老板", "系统设置", "acct1", "总店"}}));
    EXPECT_EQ(local_rows(kItems, kItemFields), kAfterDeletion);
    EXPECT_EQ(list_names(list), (QStringList{"洗头", ""}));
    EXPECT_TRUE(read_offline_queue().isEmpty());
}

TEST_F(ItemDeletion, UnverifiedPasswordDeletesNothing) {
    seed_server_items();
    select_row(list, 0);
    struct Case {
        QString password;
        QStringList messages;
    };
    const QList<Case> cases{{QStringLiteral("nope"), {kWrongPassword, kNotVerified}},
                            {QString(), {QStringLiteral("请输入管理密码！"), kNotVerified}}};
    for (const Case& c : cases) {
        recorder.messages.clear();
        const auto answer = answer_manager_window(c.password);
        delete_selected_item(session(), list);
        EXPECT_EQ(recorder.messages, c.messages) << c.password.toStdString();
    }
    EXPECT_EQ(server_items(), kServerSeedItems);
    EXPECT_TRUE(server.rows(kLog, kLogFields).isEmpty());
    EXPECT_EQ(list.topLevelItemCount(), 3);
}

TEST_F(ItemDeletion, EmptyOrMissingNameDeletesNothing) {
    seed_server_items();
    for (int row : {-1, 2}) {
        list.clearSelection();
        if (row >= 0)
            select_row(list, row);
        recorder.messages.clear();
        const auto answer = answer_manager_window(QStringLiteral("pw123"));
        delete_selected_item(session(), list);
        EXPECT_EQ(recorder.messages, QStringList{kNoItem}) << row;
    }
    EXPECT_EQ(server_items(), kServerSeedItems);
    EXPECT_EQ(list.topLevelItemCount(), 3);

    // The server refuses an empty name even with a fresh approval.
    ASSERT_TRUE(approve_manager(QStringLiteral("pw123")));
    EXPECT_FALSE(send_without_reply(session(), command::delete_item, {{QStringLiteral("项目名称"), QString()}}));
    EXPECT_EQ(server_items(), kServerSeedItems);
}

TEST_F(ItemDeletion, DeletionWithoutServerApprovalIsRefused) {
    seed_server_items();
    const auto remove = [this] {
        return send_without_reply(session(), command::delete_item, {{QStringLiteral("项目名称"), QStringLiteral("剪发")}});
    };
    const auto refused = remove();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, QStringLiteral("敏感操作需要先验证管理密码"));
    ASSERT_TRUE(approve_manager(QStringLiteral("nope")));
    EXPECT_FALSE(remove());
    EXPECT_EQ(server_items(), kServerSeedItems);
}

// The gate refuses offline, so nothing is deleted, logged or queued.
TEST_F(ItemDeletion, OfflineDeletionIsRefusedByTheGate) {
    session().offline = true;
    seed_local_staff();
    seed_local_items();
    select_row(list, 0);
    delete_selected_item(session(), list);

    EXPECT_EQ(recorder.messages, (QStringList{QStringLiteral("断网情况下不支持此功能！"), kNotVerified}));
    EXPECT_EQ(local_rows(kItems, kItemFields), kSeedItems);
    EXPECT_TRUE(local_rows(kLog, kLogFields).isEmpty());
    EXPECT_TRUE(read_offline_queue().isEmpty());
    EXPECT_EQ(list.topLevelItemCount(), 3);
}

TEST_F(ItemDeletion, OfflineManagerPasswordIsOnlyThisStoresManager) {
    session().offline = true;
    seed_local_staff();
    const struct {
        const char* password;
        bool accepted;
    } cases[] = {{"pw123", true}, {"pw999", false}, {"pw777", false}, {"", false}};
    for (const auto& c : cases) {
        recorder.messages.clear();
        EXPECT_EQ(manager_password_accepted(session(), QString::fromUtf8(c.password)), c.accepted) << c.password;
        EXPECT_EQ(recorder.messages, c.accepted ? QStringList() : QStringList{kWrongPassword}) << c.password;
    }
}
