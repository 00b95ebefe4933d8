/*
 * Drives the help window through its topic list and reads back the page that each selection brings
 * up. The fixture creates the application, shows a window for each test and finds list items by
 * their exact text. List row, page and help topic share one index, from 0 to 75, and the quit
 * entry follows as the last row without a page. The tests therefore compare indexes after
 * selecting an item, and check whether the window is still open.
 */
#include "app/help_topics_window.h"

#include "app/help_topics.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Order matters here, as the position of a title is also its page index: 储值卡设置 is the sixteenth
// entry, so its page is 15.
const QStringList kExpectedItems = {
    "概述", "软件介绍", "界面布局", "操作员注册", "操作员登录", "权限介绍", "底钱设置", "临时出入账",
    "短信设置", "增加", "删除", "员工修改", "储物柜设置", "项目设置", "次数卡设置", "储值卡设置",
    "年限卡设置", "代金券设置", "体验卡设置", "有条码商品", "无条码商品", "超市修改", "出库", "统计",
    "快捷键设置", "套票", "参数设置", "卡密码", "补卡挂失", "会员维护", "会员查询", "会员刷卡",
    "会员充值", "会员续费", "会员修改", "冻结/解冻", "会员明细", "积分消费", "剩余项目", "新加会员",
    "会员结算", "套票选择", "代金券", "体验卡", "添加商户", "详细查询", "商品进销存", "短租柜",
    "长租柜", "收银方式", "生日提醒", "团购明细", "验票", "统计/提现", "短信群发", "日报数据",
    "自营报表", "商家报表", "微会员查询", "在线购买", "手机验票", "手机查账", "操作日志",
    "商品提成管理", "会员提成管理", "电脑", "小票机", "钱箱子", "摄像头", "会员卡", "刷卡器",
    "验钞机", "扫码枪", "密码输入器", "打卡机", "联系我们", "退出",
};

class HelpTopicsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The match is exact because some titles contain others, such as 代金券 in 代金券设置. Gives null when
    // no item has the text.
    QTreeWidgetItem* item(const QString& text) const {
        const auto found = window.topic_list()->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void select(QTreeWidgetItem* selected) { window.topic_list()->setCurrentItem(selected); }

    // Members are built in the order they are declared, so this line has to stay above the window.
    QApplication& app = test_application();  // before any widget
    HelpTopicsWindow window;
};
} // namespace

TEST_F(HelpTopicsWindowTest, ListsTheTopicsInOrderThenQuit) {
    QStringList shown;
    for (int i = 0; i < window.topic_list()->topLevelItemCount(); ++i)
        shown << window.topic_list()->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, kExpectedItems);
    EXPECT_EQ(window.pages()->count(), 76);
    ASSERT_EQ(help_topics().size(), 76u);
}

TEST_F(HelpTopicsWindowTest, EachTopicShowsItsOwnPage) {
    for (int i = 0; i < 76; ++i) {
        const HelpTopic& topic = help_topics()[i];
        select(window.topic_list()->topLevelItem(i));
        ASSERT_EQ(window.pages()->currentIndex(), i) << topic.title.toStdString();
        const auto* page = qobject_cast<QLabel*>(window.pages()->currentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size(), QSize(750, 400)) << topic.title.toStdString();
        const QString text = page->text();
        // The page is HTML, so the texts are escaped here in the same way before they are looked
        // for.
        EXPECT_TRUE(text.contains("<h2>" + topic.title.toHtmlEscaped() + "</h2>")) << topic.title.toStdString();
        EXPECT_TRUE(text.contains(topic.explanation.toHtmlEscaped()));
        EXPECT_TRUE(text.contains(topic.menu_path.toHtmlEscaped()));
        EXPECT_TRUE(text.contains("Esc"));
        EXPECT_FALSE(topic.explanation.isEmpty());
        EXPECT_FALSE(topic.menu_path.isEmpty());
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(help_topics()[0].explanation.contains("Qelmar管理系统"));
}

// The current item does not change on the second selection, and the page must stay as it was.
TEST_F(HelpTopicsWindowTest, SelectingTheSameTopicAgainKeepsItsPage) {
    select(item("会员充值"));
    select(item("概述"));
    select(item("概述"));
    EXPECT_EQ(window.pages()->currentIndex(), 0);
}

TEST_F(HelpTopicsWindowTest, ItemNamingNoTopicLeavesThePage) {
    select(item("储值卡设置"));
    auto* heading = new QTreeWidgetItem(QStringList{"会员管理"});
    // The list takes ownership of the item. It lands after the quit entry, at a row that has no
    // page.
    window.topic_list()->addTopLevelItem(heading);
    select(heading);
    EXPECT_EQ(window.pages()->currentIndex(), 15);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(HelpTopicsWindowTest, QuitClosesWithoutChangingThePage) {
    select(item("扫码枪"));
    select(item("退出"));
    EXPECT_FALSE(window.isVisible());
    // Still the page of 扫码枪, index 72: quitting must not move the page stack.
    EXPECT_EQ(window.pages()->currentIndex(), 72);
}

TEST_F(HelpTopicsWindowTest, EscClosesTheWindow) {
    select(item("快捷键设置"));
    window.topic_list()->setFocus();
    // The key is sent to the list, so the test also shows that the list lets Esc through to the
    // window.
    QTest::keyClick(window.topic_list(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
