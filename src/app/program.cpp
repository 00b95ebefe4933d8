#include "app/program.h"

#include "app/icon_animation.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/module_initialisers.h"
#include "app/startup.h"
#include "app/startup_store.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/card_type_chooser.h"
#include "platform/help_link.h"
#include "reports/operation_log_window.h"
#include "settings/help_topics_window.h"
#include "settings/hot_key_settings_window.h"
#include "settings/receipt_settings.h"
#include "settings/system_parameters_window.h"
#include "settings/voucher_settings_window.h"
#include "sms/reminder_schedule.h"
#include "sms/reminder_settings_window.h"
#include "sms/sms_mass_send_window.h"
#include "staff/staff_window.h"

#include <QApplication>
#include <cstdio>

namespace {
// Frees the global objects once, when start-up's scope ends.
struct ExitCallback {
    ~ExitCallback() { free_global_variables(); }
};

void add_window_buttons(MainWindow& window) {
    window.add_window_button(QStringLiteral("办理会员"),
                             [&window] { CardTypeChooser(window.session(), &window).exec(); });
    window.add_window_button(QStringLiteral("小票设置"),
                             [&window] { ReceiptSettingsWindow(window.session(), &window).exec(); });
    window.add_window_button(QStringLiteral("系统参数"), [&window] {
        SystemParametersWindow parameters(window.session(), &window);
        QObject::connect(&parameters, &SystemParametersWindow::icon_size_changed, &window,
                         &MainWindow::resize_icons);
        parameters.exec();
    });
    window.add_window_button(QStringLiteral("快捷键设置"),
                             [&window] { HotKeySettingsWindow(window.session(), &window).exec(); });
    window.add_window_button(QStringLiteral("代金券设置"),
                             [&window] { open_voucher_window(window.session(), &window); });
    window.add_window_button(QStringLiteral("操作日志"),
                             [&window] { open_operation_log_window(window.session(), &window); });
    window.add_window_button(QStringLiteral("员工管理"), [&window] { open_staff_window(window.session(), &window); });
    window.add_window_button(QStringLiteral("短信设置"),
                             [&window] { open_reminder_settings_window(window.session(), &window); });
    window.add_window_button(QStringLiteral("短信群发"),
                             [&window] { open_sms_mass_send_window(window.session(), &window); });
    window.add_window_button(QStringLiteral("帮助"), [&window] { HelpTopicsWindow(&window).exec(); });
    // The help videos live on a web host of the shop's choosing.
    for (int video = 1; video <= 4; ++video)
        window.add_window_button(QStringLiteral("帮助视频%1").arg(video),
                                 [video] { open_help_link(QStringLiteral("help/video%1").arg(video)); });
}

// `qelmar --store ACCOUNT STORE` sets up the store identity of a new front desk.
int set_up_store(const QStringList& args) {
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qelmar --store ACCOUNT STORE\n");
        return 2;
    }
    const auto written = write_store_identity(args[2], args[3]);
    if (!written)
        std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
    return written ? 0 : 1;
}
} // namespace

int program_init(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    init_global_variables();
    ExitCallback exit_callback;
    run_module_initialisers();
    set_link_notice(show_message);
    const QStringList args = application.arguments();
    if (args.size() > 1 && args[1] == QStringLiteral("--store"))
        return set_up_store(args);

    MainWindow window;
    add_window_buttons(window);
    const StartupSteps steps{[&window] { return LoginWindow(window.session()).exec() == QDialog::Accepted; },
                             [] { show_tip(QStringLiteral("无法连接服务器，软件将在断网模式下运行。")); }};
    if (startup_main_window(window, steps) == StartupResult::EndProgram)
        return 0;
    window.show();
    start_member_reminders(window.session(), &window);
    IconAnimation animation(window.icons());
    animation.start();
    return application.exec();
}
