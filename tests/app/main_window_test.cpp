// The main window as the operator's home: who, where, online or offline; buttons by subsystem; icons
// that the window follows.
#include "app/main_window.h"

#include "app/messages.h"

#include "app/program.h"
#include "core/field_rules.h"
#include "data/global_objects.h"
#include "settings/float_cash_window.h"

#include "app/screen_1280.h"
#include "support/message_recorder.h"
#include "support/modal_dialogs.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Fixture whose tests all work on the one session object that program_session() returns, the same
// one the window shows. SetUp() fills in a known operator and store before each test builds its
// own window, and TearDown() wipes the object so that nothing passes to the next test.
class MainWindowHome : public testing::Test {
protected:
    void SetUp() override {
        // The application must exist before any widget does. The first call also fixes the
        // offscreen platform and its two screens, and later calls return the same object.
        screen_1280_application();
        session.store = QStringLiteral("总店");
        session.operator_name = QStringLiteral("老板");
        session.operator_post = QStringLiteral("管理");
        session.offline = false;
    }
    // A fresh StoreSession also clears what SetUp() does not set, such as the icon size one test
    // leaves as "abc".
    void TearDown() override { session = StoreSession(); }

    // It is a reference because a copy would take the tests' changes without the window ever
    // seeing them.
    StoreSession& session = program_session();
};

// Returns the titles in the order seen on the screen, not the order asked for. A group without a
// box is skipped, so it shows up as a shorter list.
QStringList group_titles(const MainWindow& window, const QStringList& groups) {
    QList<QGroupBox*> boxes;
    for (const QString& group : groups)
        if (QGroupBox* box = window.button_group_box(group))
            boxes << box;
    // Upper boxes come first, then left before right on the same height. The positions are
    // relative to the parent, and they mean something only once the window has been laid out.
    std::sort(boxes.begin(), boxes.end(), [](QGroupBox* a, QGroupBox* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList titles;
    for (const QGroupBox* box : boxes)
        titles << box->title();
    return titles;
}
} // namespace

TEST_F(MainWindowHome, ShowsTheOperatorTheStoreAndTheMode) {
    MainWindow window;
    EXPECT_EQ(window.operator_label()->text(), QStringLiteral("操作员：老板（管理）"));
    EXPECT_EQ(window.store_label()->text(), QStringLiteral("门店：总店"));
    EXPECT_EQ(window.mode_label()->text(), QStringLiteral("在线"));
    session.offline = true;
    session.operator_name = QStringLiteral("小美");
    session.operator_post = QStringLiteral("员工");
    // The labels are checked only after this call, which carries the changed session into a window
    // already built.
    window.show_session();
    EXPECT_EQ(window.operator_label()->text(), QStringLiteral("操作员：小美（员工）"));
    EXPECT_TRUE(window.mode_label()->text().startsWith(QStringLiteral("断网模式")));
}

TEST_F(MainWindowHome, ButtonsSitInTheirSubsystemsGroupInSubsystemOrder) {
    MainWindow window;
    // The buttons are added as help, settings, members, settings, so the order members, settings,
    // help expected below cannot come from the order of adding.
    window.add_window_button(button_group::help, QStringLiteral("帮助"), [] {});
    window.add_window_button(button_group::settings, QStringLiteral("系统参数"), [] {});
    int opened = 0;
    QWidget* issue = window.add_window_button(button_group::members, QStringLiteral("办理会员"), [&] { ++opened; });
    window.add_window_button(button_group::settings, QStringLiteral("小票设置"), [] {});
    // Showing the window runs its layout, which gives the boxes the positions that group_titles()
    // sorts by.
    window.show();
    EXPECT_EQ(issue->parentWidget(), window.button_group_box(button_group::members));
    EXPECT_EQ(window.button_group_box(button_group::settings)->findChildren<QToolButton*>().size(), 2);
    EXPECT_EQ(group_titles(window, {button_group::help, button_group::settings, button_group::members}),
              (QStringList{button_group::members, button_group::settings, button_group::help}));
    EXPECT_EQ(window.button_group_box(button_group::goods), nullptr); // no empty groups
    // The cast has no run-time check, so it relies on add_window_button() returning a QToolButton.
    static_cast<QToolButton*>(issue)->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowHome, TheWindowFollowsTheIconSizeBothWaysAndStaysOnTheScreen) {
    MainWindow window;
    // Twelve buttons in three groups give the largest icons enough to push the window past a width
    // of 1000.
    for (int i = 0; i < 4; ++i) {
        window.add_window_button(button_group::members, QStringLiteral("会员%1").arg(i), [] {});
        window.add_window_button(button_group::checkout, QStringLiteral("收银%1").arg(i), [] {});
        window.add_window_button(button_group::settings, QStringLiteral("设置%1").arg(i), [] {});
    }
    window.show();
    const QSize screen = window.screen()->availableGeometry().size();
    window.resize_icons(kMostIconSize);
    // This width is kept for comparison: the window must come back to it after shrinking, and
    // again when an oversized request is cut down.
    const int wide = window.width();
    EXPECT_GT(wide, 1000);
    EXPECT_LE(wide, screen.width());
    window.resize_icons(kLeastIconSize);
    EXPECT_EQ(window.width(), 1000);
    EXPECT_EQ(window.icons().first()->size(), QSize(kLeastIconSize, kLeastIconSize));
    window.resize_icons(kMostIconSize);
    EXPECT_EQ(window.width(), wide);
    window.resize_icons(3000); // a stored size from before the range holds the largest icons
    EXPECT_EQ(window.icons().first()->width(), kMostIconSize);
    EXPECT_EQ(window.width(), wide);
    // The session holds the size as text. "80" is applied as it stands, while "abc" is no number
    // and leaves the icons at the 80 they already had.
    session.icon_size = QStringLiteral("80");
    window.show_icon_size_setting();
    EXPECT_EQ(window.icons().first()->width(), 80);
    session.icon_size = QStringLiteral("abc");
    window.show_icon_size_setting();
    EXPECT_EQ(window.icons().first()->width(), 80);
}

TEST_F(MainWindowHome, HelpLinkButtonsWorkOnlyWithTheirAddress) {
    // The addresses must be in the environment when add_window_buttons() runs. They are removed
    // straight after it, and the buttons made meanwhile keep their state.
    qputenv("QELMAR_HELP_VIDEO2", "http://127.0.0.1:1/video2.mp4");
    qputenv("QELMAR_HELP_CLIP1", "http://127.0.0.1:1/clip1.mp4");
    MainWindow window;
    add_window_buttons(window);
    qunsetenv("QELMAR_HELP_VIDEO2");
    qunsetenv("QELMAR_HELP_CLIP1");
    const struct {
        QString caption;
        bool set;
    } cases[] = {{"帮助视频1", false}, {"帮助视频2", true}, {"帮助视频3", false}, {"帮助视频4", false},
                 {"教学视频1", true},  {"教学视频2", false}};
    for (const auto& c : cases) {
        // Buttons are found by object name, which equals the caption, so a changed caption makes
        // this lookup return null.
        const auto* button = window.findChild<QToolButton*>(c.caption);
        ASSERT_NE(button, nullptr) << c.caption.toStdString();
        EXPECT_EQ(button->isEnabled(), c.set) << c.caption.toStdString();
        // One flag decides both checks: with an address the button is enabled and has no tooltip,
        // without one it is disabled and carries a tooltip.
        EXPECT_EQ(button->toolTip().isEmpty(), c.set) << c.caption.toStdString();
    }
    const auto* maker = window.findChild<QToolButton*>(QStringLiteral("厂家主页"));
    ASSERT_NE(maker, nullptr);
    EXPECT_FALSE(maker->isEnabled());
    qputenv("QELMAR_HELP_MAKER_PAGE", "https://127.0.0.1:1/");
    // A second window is built because the first one's button was made while the address was still
    // unset.
    MainWindow with_page;
    add_window_buttons(with_page);
    qunsetenv("QELMAR_HELP_MAKER_PAGE");
    EXPECT_TRUE(with_page.findChild<QToolButton*>(QStringLiteral("厂家主页"))->isEnabled());
}

TEST_F(MainWindowHome, TheFloatCashButtonOpensItsWindow) {
    MainWindow window;
    add_window_buttons(window);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("底钱设置"));
    ASSERT_NE(button, nullptr);
    QString title;
    // The handler is in place before the click, since the title is checked as soon as click()
    // returns. It reads the title first and then closes the window.
    const auto close = when_modal<FloatCashWindow>([&](FloatCashWindow* opened) {
        title = opened->windowTitle();
        opened->reject();
    });
    button->click();
    EXPECT_EQ(title, QStringLiteral("底钱设置"));
}

namespace {
// While an object of this class lives, https addresses opened through QDesktopServices arrive in
// its list instead of starting a browser. Other schemes are not caught.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened << url; }

public:
    // Qt looks the slot up by this string at run time, so renaming open() without changing the
    // string still compiles but catches nothing.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Without this, QDesktopServices would go on holding a handler that no longer exists.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
};
} // namespace

TEST_F(MainWindowHome, FeedbackOpensItsPageOnlyOnline) {
    MainWindow unset;
    add_window_buttons(unset);
    EXPECT_FALSE(unset.findChild<QToolButton*>(QStringLiteral("意见反馈"))->isEnabled());

    qputenv("QELMAR_HELP_FEEDBACK", "https://127.0.0.1:1/feedback");
    MainWindow window;
    add_window_buttons(window);
    qunsetenv("QELMAR_HELP_FEEDBACK");
    auto* button = window.findChild<QToolButton*>(QStringLiteral("意见反馈"));
    ASSERT_TRUE(button->isEnabled());
    UrlCatcher catcher;
    MessageRecorder recorder;
    session.offline = true;
    button->click();
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("断网情况下不支持此操作！")});
    EXPECT_TRUE(catcher.opened.isEmpty());
    session.offline = false;
    // The variable was removed once the buttons were made, so it is put back around the click for
    // code that reads the address only then.
    qputenv("QELMAR_HELP_FEEDBACK", "https://127.0.0.1:1/feedback");
    button->click();
    qunsetenv("QELMAR_HELP_FEEDBACK");
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:1/feedback"))});
    // The count is still the one message from the offline click, so the online click added none.
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(MainWindowHome, TheStatusFieldShowsWhatIsPutThere) {
    MainWindow window;
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    // The call names no window, yet the text has to reach the label of the window built above.
    show_status(QStringLiteral("检测到屏蔽字:代开发票 请修改！"));
    EXPECT_EQ(status->text(), QStringLiteral("检测到屏蔽字:代开发票 请修改！"));
}

#include "main_window_test.moc"
