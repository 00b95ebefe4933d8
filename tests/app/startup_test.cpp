// Start-up of the main window: online or offline, identity, display settings, replay.
#include "app/icon_animation.h"
#include "app/login_store.h"
#include "app/main_window.h"
#include "app/reference_tables_store.h"
#include "app/module_initialisers.h"
#include "app/startup.h"
#include "app/startup_store.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/offline_queue.h"
#include "data/server_link.h"
#include "platform/process_list.h"

#include "support/local_table_rows.h"
#include "support/message_recorder.h"
#include "support/qt_app.h"
#include "support/test_server.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Pairs the given login step with a notice step that only counts its calls. The counter is held by
// pointer, so it must outlive the steps.
StartupSteps steps_with(std::function<bool()> log_in, int* notices) {
    return {std::move(log_in), [notices] { ++*notices; }};
}

// Logs the test operator into the program's session. It succeeds only where the test has added
// "boss" with this password to a running server.
bool real_login() {
    return login::log_in(program_session(), QStringLiteral("boss"), QStringLiteral("pw123")).has_value();
}
} // namespace

TEST(Startup, ServerDownStartsOfflineWithDefaults) {
    test_application();
    TestServer server; // never started
    server.point_client_here();
    // Nothing is expected to answer on port 1, so the connection fails and start-up takes the
    // offline path.
    qputenv("QELMAR_SERVER_PORT", "1");
    ASSERT_TRUE(startup::write_store_identity(QStringLiteral("acct9"), QStringLiteral("分店")));
    // Another store's setting is not this store's.
    ASSERT_TRUE(seed_local_row(QStringLiteral("系统设置表"), {"是否出存根", "授权账号", "授权门店"}, {"是", "acct9", "总店"}));
    MessageRecorder recorder;
    MainWindow window;
    window.add_window_button(button_group::members, QStringLiteral("x"), [] {});
    int notices = 0, logins = 0;
    // Start-up still ends in Running with the server down, and the login step is still asked
    // exactly once.
    EXPECT_EQ(startup_main_window(window, steps_with([&] { return ++logins > 0; }, &notices)),
              StartupResult::Running);
    EXPECT_TRUE(program_session().offline);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(logins, 1);
    // These are the defaults. The seeded row has the same account and says "是", but it belongs to
    // 总店 while this store is 分店, so the stub flag must stay "否".
    EXPECT_EQ(program_session().icon_size, QStringLiteral("110"));
    EXPECT_EQ(program_session().stub_flag, QStringLiteral("否"));
    EXPECT_EQ(window.icons().first()->size(), QSize(110, 110));
    EXPECT_EQ(program_session().account, QStringLiteral("acct9"));
    EXPECT_EQ(program_session().store, QStringLiteral("分店"));
    EXPECT_TRUE(QDir(member_photo_folder()).exists());
    EXPECT_EQ(recorder.messages, QStringList{kConnectFailedMessage});
    // These tests have no fixture to reset the program-wide session, so the offline mark is taken
    // back by hand.
    program_session().offline = false;
}

TEST(Startup, OnlineReadsDisplaySettingsAndReplaysTheQueue) {
    test_application();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.add_staff(QStringLiteral("acct1"), QStringLiteral("总店"), QStringLiteral("boss"),
                                 QStringLiteral("老板"), QStringLiteral("管理"), QStringLiteral("pw123")));
    ASSERT_TRUE(server.insert_row(QStringLiteral("系统设置表"), {"是否出存根", "图标大小", "授权账号", "授权门店"},
                                  {"否", "90", "acct1", "总店"}));
    use_test_store(server, QStringLiteral("acct1"), QStringLiteral("总店"));
    ASSERT_TRUE(startup::write_store_identity(QStringLiteral("acct1"), QStringLiteral("总店")));
    // The line waits in the local queue before start-up, so its row in the server's log at the end
    // can come only from the replay.
    ASSERT_TRUE(queue_offline_requests({log_line(QStringLiteral("离线记录"))}));
    MessageRecorder recorder;
    MainWindow window;
    int notices = 0;
    EXPECT_EQ(startup_main_window(window, steps_with(real_login, &notices)), StartupResult::Running);
    EXPECT_FALSE(program_session().offline);
    // The notice step belongs to the offline start: it ran once with the server down and must not
    // run here.
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(window.hot_keys_registered());
    EXPECT_EQ(program_session().icon_size, QStringLiteral("90"));
    EXPECT_EQ(program_session().stub_flag, QStringLiteral("否"));
    EXPECT_EQ(server.rows(QStringLiteral("操作日志表"), {QStringLiteral("行为")}), QList<QStringList>{{"离线记录"}});
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("数据同步完成！")});
}

// Offline the receipt stub follows the store's setting as online did at the last login.
TEST(Startup, OfflineTheStubIsTheStoresSettingAsOnline) {
    test_application();
    TestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.add_staff(QStringLiteral("acct1"), QStringLiteral("总店"), QStringLiteral("boss"),
                                 QStringLiteral("老板"), QStringLiteral("管理"), QStringLiteral("pw123")));
    use_test_store(server, QStringLiteral("acct1"), QStringLiteral("总店"));
    ASSERT_TRUE(startup::write_store_identity(QStringLiteral("acct1"), QStringLiteral("总店")));
    MessageRecorder recorder;
    // Both values are tried because "否" is also the default and would prove little alone. Each
    // pass starts online, stops the server, then starts offline and expects the same flag.
    for (const QString stub : {"是", "否"}) {
        // Clearing first leaves one settings row for the store, so the second pass does not find
        // the first pass's value.
        ASSERT_TRUE(server.clear_table(QStringLiteral("系统设置表")));
        ASSERT_TRUE(server.insert_row(QStringLiteral("系统设置表"), {"是否出存根", "图标大小", "授权账号", "授权门店"},
                                      {stub, "90", "acct1", "总店"}));
        // The refresh runs inside the login step, while the server can still be reached, and is
        // skipped if the login fails.
        const auto log_in_and_refresh = [] { return real_login() && reference_tables::refresh(program_session()); };
        int notices = 0;
        MainWindow online;
        ASSERT_EQ(startup_main_window(online, steps_with(log_in_and_refresh, &notices)), StartupResult::Running);
        EXPECT_EQ(program_session().stub_flag, stub);
        server.stop();
        MainWindow offline;
        ASSERT_EQ(startup_main_window(offline, steps_with([] { return true; }, &notices)), StartupResult::Running);
        EXPECT_TRUE(program_session().offline);
        EXPECT_EQ(program_session().stub_flag, stub);
        // The server must be up and the client pointed at it again before the next pass can insert
        // its setting and log in.
        ASSERT_TRUE(server.start());
        use_test_store(server, QStringLiteral("acct1"), QStringLiteral("总店"));
    }
    program_session().offline = false;
}

TEST(Startup, EndsWhenNoOneLogsIn) {
    test_application();
    TestServer server;
    ASSERT_TRUE(server.start());
    server.point_client_here();
    ASSERT_TRUE(startup::write_store_identity(QStringLiteral("acct1"), QStringLiteral("总店")));
    MessageRecorder recorder;
    MainWindow window;
    int notices = 0;
    // The server is running here, so it is the refused login alone that ends the program. An
    // unreachable server leads to an offline start instead.
    EXPECT_EQ(startup_main_window(window, steps_with([] { return false; }, &notices)), StartupResult::EndProgram);
}

TEST(ProcessList, CountsProcessesOfAnExecutable) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("5")});
    ASSERT_TRUE(sleeper.waitForStarted());
    // At least one is asked for, not exactly one, since the machine may be running other processes
    // of that name.
    EXPECT_GE(count_processes_named(QStringLiteral("sleep")), 1);
    EXPECT_EQ(count_processes_named(QStringLiteral("no-such-program-here")), 0);
    sleeper.kill();
    // Waiting after the kill lets the process finish before its QProcess object is destroyed.
    sleeper.waitForFinished();
}

TEST(ModuleInitialisers, RunInTheirFixedOrder) {
    QStringList names;
    for (const ModuleInitialiser& initialiser : module_initialisers())
        names << QString::fromLatin1(initialiser.name);
    // The whole list is compared, so adding, renaming or moving an initialiser fails here until
    // the list is changed too. The order is not alphabetical: init_module_variables_b comes before
    // init_module_variables_a.
    EXPECT_EQ(names, (QStringList{"init_member_edit_set_a", "init_banned_words_module", "load_camera_library",
                                  "init_member_edit_set_b", "init_camera_loader", "init_module_variables_b",
                                  "init_renewal_receipt_set", "init_module_variables_a"}));
    run_module_initialisers();
    run_module_initialisers(); // the TCP module's once-only guard makes a second run harmless
}

TEST(MainWindow, CentrePanel) {
    // The origin is half of what the screen has beyond 1378 × 842: (1920 - 1378) / 2 = 271 and
    // (1080 - 842) / 2 = 119. A screen of exactly that size gives 0, 0.
    EXPECT_EQ(MainWindow::centre_panel_origin(QSize(1920, 1080)), QPoint(271, 119));
    EXPECT_EQ(MainWindow::centre_panel_origin(QSize(1378, 842)), QPoint(0, 0));
    // The place is the area's corner plus the origin, pulled back where the window would stick
    // out. A width of 1800 at 271 would end at 2071, so it moves to 1920 - 1800 = 120. On the
    // second screen, x is 1920 + 271 = 2191 and y is 30 + (1050 - 842) / 2 = 134. Where the result
    // would fall before the corner, the corner is used.
    const struct {
        QRect area;
        QSize window;
        QPoint place;
    } cases[] = {
        {{0, 0, 1920, 1080}, {1000, 700}, {271, 119}},  // at the panels' origin
        {{0, 0, 1920, 1080}, {1800, 1000}, {120, 80}},   // pulled back to stay whole
        {{0, 0, 1280, 800}, {1000, 700}, {0, 0}},       // a screen smaller than the panels
        {{1920, 30, 1920, 1050}, {1000, 700}, {2191, 134}}, // a second screen, below a top bar
        {{0, 0, 800, 600}, {1000, 700}, {0, 0}},        // a window larger than the screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::centre_panel_position(c.area, c.window), c.place) << c.area.width() << "x" << c.window.width();
}

TEST(IconAnimation, GrowsTo125AndSettlesAt105) {
    test_application();
    QList<QWidget*> icons;
    QWidget parent;
    for (int i = 0; i < 12; ++i)
        icons << new QWidget(&parent);
    // Declared after the icons' parent, so it is destroyed before the widgets it works on.
    IconAnimation animation(icons);
    QSignalSpy finished(&animation, &IconAnimation::finished);
    int largest = 0;
    animation.start();
    // The starting size is set by start() itself, before any event has been processed.
    EXPECT_EQ(icons.first()->width(), 50);
    // The animation moves on only while events are processed. Short slices of 5 ms let the loop
    // sample the first icon often enough to catch its peak.
    while (animation.running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        largest = std::max(largest, icons.first()->width());
    }
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(largest, 125);
    // The peak was followed on the first icon only, so the final size is checked on all twelve.
    for (QWidget* icon : icons)
        EXPECT_EQ(icon->size(), QSize(105, 105));
}
