// The hot-key settings window against the real qelmar-server.
#include "settings/hot_key_settings_window.h"

#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "sales/hot_key_store.h"

#include "support/list_rows.h"
#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QStringList kLogFields{"行为", "金额", "操作员", "类型", "授权账号", "授权门店"};
const QStringList kLogLine{"快捷键设置", "0", "老板", "快捷键设置", "acct1", "总店"};
const QString kSaved = QStringLiteral("设置完毕，回到主界面按下快捷键即可出票、记账！");

QStringList row_fields() { return hot_key_setting_fields() + QStringList{"授权账号", "授权门店"}; }

// Service items of a store, written straight into the server's database.
void add_server_items(const TestServer& server, const QList<QStringList>& items) {
    for (const QStringList& item : items)
        ASSERT_TRUE(server.insert_row(QStringLiteral("项目设置表"), {"项目名称", "项目价格", "项目折扣", "授权账号", "授权门店"},
                                      item));
}

QStringList keys(const QStringList& first_texts) {
    QStringList texts = first_texts;
    while (texts.size() < 8)
        texts << QString();
    return texts;
}

class HotKeySettingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_test_store(server));
        add_server_items(server, {{"洗剪吹", "50", "8", "acct1", "总店"},
                                  {"", "10", "10", "acct1", "总店"},
                                  {"NULL", "5", "10", "acct1", "总店"},
                                  {"烫发", "120", "10", "acct1", "总店"},
                                  {"别店项目", "9", "10", "other", "别店"}});
    }
    void TearDown() override {
        disconnect_server();
        session().offline = false;
    }
    StoreSession& session() { return program_session(); }

    HotKeySettingsWindow& open_window() {
        window_.reset();
        window_ = std::make_unique<HotKeySettingsWindow>(session());
        return *window_;
    }
    QStringList shown_texts() const {
        QStringList texts;
        for (const QComboBox* list : window_->key_lists())
            texts << list->currentText();
        return texts;
    }
    void save(const QStringList& texts) {
        HotKeySettingsWindow& window = window_ ? *window_ : open_window();
        for (int key = 0; key < 8; ++key)
            window.key_lists()[key]->setCurrentText(texts[key]);
        recorder.click_and_check(window.save_button());
    }
    QList<QStringList> server_hot_keys() { return server.rows(QStringLiteral("快捷键表"), row_fields()); }
    QList<QStringList> local_hot_keys() { return local_rows(QStringLiteral("快捷键表"), row_fields()); }

    QApplication& app = test_application();
    TestServer server;
    std::unique_ptr<HotKeySettingsWindow> window_;
    // Every message is shown while the save still runs: the button must be off then.
    MessageRecorder recorder{[this] { return window_ ? window_->save_button() : nullptr; }};
};
} // namespace

TEST(HotKeySettings, ListEntryIsNameBlankDiscountedPriceAndYuan) {
    const struct {
        const char* name;
        const char* price;
        const char* discount;
        const char* entry;
    } cases[] = {{"洗剪吹", "50", "8", "洗剪吹 40￥"}, {"烫发", "120", "10", "烫发 120￥"},
                 {"护理", "33.3", "3", "护理 9.99￥"}, {"赠品", "", "10", "赠品 0￥"}};
    for (const auto& c : cases)
        EXPECT_EQ(hot_keys::list_entry(QString::fromUtf8(c.name), QString::fromUtf8(c.price), QString::fromUtf8(c.discount)),
                  QString::fromUtf8(c.entry))
            << c.entry;
}

TEST_F(HotKeySettingsWindowTest, EveryListOffersTheNamedItemsOfTheStore) {
    HotKeySettingsWindow& window = open_window();
    ASSERT_EQ(window.key_lists().size(), 8);
    for (const QComboBox* list : window.key_lists()) {
        EXPECT_EQ(item_texts(*list), (QStringList{"", "洗剪吹 40￥", "烫发 120￥"})) << list->objectName().toStdString(); // or none
    }
    EXPECT_EQ(shown_texts(), keys({}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(HotKeySettingsWindowTest, FirstSaveMakesTheRowAndLaterSavesUpdateIt) {
    const QStringList first = keys({"洗剪吹 40￥", "", "烫发 120￥"});
    save(first);
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    EXPECT_EQ(server_hot_keys(), (QList<QStringList>{first + QStringList{"acct1", "总店"}}));
    EXPECT_EQ(local_hot_keys(), (QList<QStringList>{first + QStringList{"acct1", "总店"}}));

    const QStringList second = keys({"烫发 120￥", "洗剪吹 40￥"});
    save(second);
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    EXPECT_EQ(server_hot_keys(), (QList<QStringList>{second + QStringList{"acct1", "总店"}}));
    EXPECT_EQ(local_hot_keys(), (QList<QStringList>{second + QStringList{"acct1", "总店"}}));

    EXPECT_EQ(server.rows(QStringLiteral("操作日志表"), kLogFields), (QList<QStringList>{kLogLine, kLogLine}));
    EXPECT_EQ(local_rows(QStringLiteral("操作日志表"), kLogFields), (QList<QStringList>{kLogLine, kLogLine}));
    EXPECT_TRUE(read_offline_queue().isEmpty());

    open_window();
    EXPECT_EQ(shown_texts(), second);
}

TEST_F(HotKeySettingsWindowTest, OfflineTheWindowDoesNotOpen) {
    session().offline = true;
    open_hot_key_settings_window(session(), nullptr);
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此功能！")});
}

// Opened online, the desk went offline before 保存.
TEST_F(HotKeySettingsWindowTest, OfflineSaveIsQueuedWholeAndLoggedLocally) {
    open_window();
    session().offline = true;
    const QStringList texts = keys({"洗剪吹 40￥"});
    save(texts);
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    const QList<QStringList> queue = read_offline_queue();
    ASSERT_EQ(queue.size(), 1); // the operation's writes are one entry
    const QStringList& writes = queue[0];
    ASSERT_EQ(writes.size(), 3);
    EXPECT_EQ(writes[0], QStringLiteral("{137}{acct1}{总店}{acct1}{总店}"));
    EXPECT_EQ(writes[1], QStringLiteral("{138}{acct1}{总店}{洗剪吹 40￥}{}{}{}{}{}{}{}{acct1}{总店}"));
    EXPECT_TRUE(writes[2].startsWith(QStringLiteral("{1}{acct1}{总店}{acct1总店操作日志表}{"))) << writes[2].toStdString();
    EXPECT_TRUE(server_hot_keys().isEmpty());
    EXPECT_EQ(local_hot_keys(), (QList<QStringList>{texts + QStringList{"acct1", "总店"}}));
    EXPECT_EQ(local_rows(QStringLiteral("操作日志表"), kLogFields), (QList<QStringList>{kLogLine}));
}

TEST_F(HotKeySettingsWindowTest, RefusedSaveSaysSoAndWritesNothing) {
    add_server_items(server, {{"drop", "1", "10", "acct1", "总店"}});
    open_window();
    struct Case {
        const char* what;
        QString f2;
        std::function<void(TestServer&)> prepare;
        QString message;
    };
    const QList<Case> cases{
        {"banned word", QStringLiteral("drop 1￥"), [](TestServer&) {},
         QStringLiteral("包含系统屏蔽字:  DROP  请删除！")},
        {"no session", QString(), [](TestServer&) { program_session().token = QStringLiteral("gone"); },
         QStringLiteral("请先登录")},
        {"server down", QString(), [](TestServer& s) { s.stop(); }, kConnectFailedMessage},
    };
    for (const Case& c : cases) {
        c.prepare(server);
        save(keys({"洗剪吹 40￥", c.f2}));
        EXPECT_EQ(recorder.messages, QStringList{c.message}) << c.what; // told once, and no success
        EXPECT_TRUE(local_hot_keys().isEmpty()) << c.what;
        EXPECT_TRUE(local_rows(QStringLiteral("操作日志表"), kLogFields).isEmpty()) << c.what;
    }
    EXPECT_TRUE(server_hot_keys().isEmpty());
    EXPECT_TRUE(server.rows(QStringLiteral("操作日志表"), kLogFields).isEmpty());
}

TEST_F(HotKeySettingsWindowTest, KeysTakeOnlyTheStoresItemsAndASavedTextOfNoItemIsShownAndRefused) {
    ASSERT_TRUE(server.insert_row(QStringLiteral("快捷键表"), row_fields(),
                                  keys({"洗剪吹 40￥", "abc"}) + QStringList{"acct1", "总店"}));
    HotKeySettingsWindow& window = open_window();
    EXPECT_FALSE(window.key_lists()[0]->isEditable()); // nothing typed: the store's items or none
    EXPECT_EQ(shown_texts(), keys({"洗剪吹 40￥", "abc"}));
    window.save_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{"F2：请从列表中选择"});
    EXPECT_TRUE(local_hot_keys().isEmpty());
    EXPECT_TRUE(local_rows(QStringLiteral("操作日志表"), kLogFields).isEmpty());

    recorder.messages.clear();
    window.key_lists()[1]->setCurrentIndex(0);
    window.save_button()->click();
    EXPECT_EQ(recorder.messages, QStringList{kSaved});
    EXPECT_EQ(local_hot_keys(), (QList<QStringList>{keys({"洗剪吹 40￥"}) + QStringList{"acct1", "总店"}}));
}

TEST_F(HotKeySettingsWindowTest, ServerKeepsOneRowPerStoreAndRefusesAnotherStoresFields) {
    ASSERT_TRUE(send_without_reply(session(), command::create_hot_key_row));
    ASSERT_TRUE(send_without_reply(session(), command::create_hot_key_row));
    EXPECT_EQ(server_hot_keys().size(), 1);

    const QString a = session().account, s = session().store;
    const QStringList other{QStringLiteral("other"), QStringLiteral("别店")};
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"138 for another store", build_request_text(command::save_hot_keys, QStringList{a, s} + keys({"x"}) + other)},
        {"137 for another store", build_request_text(command::create_hot_key_row, QStringList{a, s} + other)},
        {"32 for another store", build_request_text(command::receipt_stub_off, QStringList{a, s} + other)},
        {"34 for another store", build_request_text(command::set_icon_size, QStringList{a, s} + other + QStringList{"9"})},
    };
    for (const auto& c : cases) {
        const auto refused = request_record_set(session(), c.text);
        ASSERT_FALSE(refused) << c.what;
        EXPECT_EQ(refused.error().message, QStringLiteral("门店身份不符")) << c.what;
    }
    EXPECT_EQ(server_hot_keys(), (QList<QStringList>{keys({}) + QStringList{"acct1", "总店"}}));
    EXPECT_TRUE(server.rows(QStringLiteral("系统设置表"), {QStringLiteral("授权门店")}).isEmpty());
}
