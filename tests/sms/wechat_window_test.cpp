// The WeChat interaction window against the real qelmar-server: the version text, the three page
// addresses with the account and store as percent-encoded GBK bytes, and the refused base address.
#include "sms/wechat_window.h"

#include "data/global_objects.h"
#include "data/server_link.h"
#include "groupbuy/group_buy_details_window.h"
#include "core/http_client.h"

#include "support/message_recorder.h"
#include "support/modal_dialogs.h"
#include "support/python_server.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// "账&1" and "总店&二" in GBK: 账 D5CB, 总 D7DC, 店 B5EA, 二 B6FE.
const QString kQuery = "?id=%D5%CB%26%31&store=%D7%DC%B5%EA%26%B6%FE";
const QStringList kPaths{"/cs/index.jsp", "/cs/verifyTicket.jsp", "/cs/lineChart.jsp"};

QStringList field_texts(const WechatWindow& window) {
    QStringList texts;
    for (const QLineEdit* field : window.page_fields())
        texts << field->text();
    return texts;
}

class WechatWindowTest : public testing::Test {
protected:
    WechatWindowTest() { qputenv("QELMAR_SERVER_WECHAT_VERSION", "微信互动 2.1"); }
    void SetUp() override {
        ASSERT_TRUE(pages.start(QStringLiteral("recording_http_server.py")));
        qputenv("QELMAR_WECHAT_BASE_ADDRESS", pages.url(QStringLiteral("/")).toUtf8());
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(log_in_test_store(server, "账&1", "总店&二"));
    }
    void TearDown() override {
        disconnect_server();
        qunsetenv("QELMAR_WECHAT_BASE_ADDRESS");
        qunsetenv("QELMAR_SERVER_WECHAT_VERSION");
    }
    StoreSession& session() { return program_session(); }

    QApplication& app = test_application();
    PythonServer pages;
    TestServer server;
    MessageRecorder recorder;
};
} // namespace

TEST_F(WechatWindowTest, ShowsTheVersionAndThePagesOfTheStore) {
    WechatWindow window(session());
    window.show_pages();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'|').toStdString();
    EXPECT_EQ(window.account_label()->text(), "账&1");
    EXPECT_EQ(window.version_label()->text(), "微信互动 2.1");
    EXPECT_EQ(window.notice_label()->text(), "修复bug中，暂不可用");
    QStringList expected;
    for (const QString& path : kPaths)
        expected << pages.url(path) + kQuery;
    EXPECT_EQ(field_texts(window), expected);
    for (const QLineEdit* field : window.page_fields()) {
        EXPECT_TRUE(field->isReadOnly());
        (void)http_get(field->text());
    }
    const QString requests = QString::fromLatin1(http_get(pages.url(QStringLiteral("/requests"))));
    for (const QString& path : kPaths)
        EXPECT_TRUE(requests.contains("GET " + path + kQuery + " HTTP/1.1")) << requests.toStdString();
}

TEST_F(WechatWindowTest, ABaseAddressOtherThanHttpIsRefused) {
    for (const char* base : {"ftp://127.0.0.1/", "file:///etc", "", "javascript:alert(1)"}) {
        SCOPED_TRACE(base);
        qputenv("QELMAR_WECHAT_BASE_ADDRESS", base);
        recorder.messages.clear();
        WechatWindow window(session());
        window.show_pages();
        EXPECT_EQ(recorder.messages, QStringList{"微信互动网址未设置或不是http/https地址！"}); // no setting key
        EXPECT_EQ(field_texts(window), (QStringList{"", "", ""}));
    }
}

TEST_F(WechatWindowTest, WithoutTheServerTheWindowStaysEmpty) {
    server.stop();
    WechatWindow window(session());
    window.show_pages();
    EXPECT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(window.account_label()->text(), "");
    EXPECT_EQ(window.version_label()->text(), "");
    EXPECT_EQ(window.notice_label()->text(), "");
    EXPECT_EQ(field_texts(window), (QStringList{"", "", ""}));
}

TEST_F(WechatWindowTest, OpeningClosesTheGroupBuyDetailsWindow) {
    GroupBuyDetailsWindow details(session());
    details.show();
    const auto opened = when_modal<WechatWindow>([&](WechatWindow* window) {
        EXPECT_FALSE(details.isVisible());
        EXPECT_EQ(window->version_label()->text(), "微信互动 2.1");
        window->reject();
    });
    open_wechat_window(session());
}
