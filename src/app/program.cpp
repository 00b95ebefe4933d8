#include "app/program.h"

#include "app/login_window.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/module_initialisers.h"
#include "app/startup.h"
#include "data/global_objects.h"
#include "settings/help_topics_window.h"

#include <QApplication>
#include <cstdio>

namespace {
// Frees the global objects once, when start-up's scope ends.
struct ExitCallback {
    ~ExitCallback() { free_global_variables(); }
};

void add_window_buttons(MainWindow& window) {
    window.add_window_button(QStringLiteral("帮助"), [&window] { HelpTopicsWindow(&window).exec(); });
}

// `qelmar --store ACCOUNT STORE` sets up the store identity of a new front desk.
int set_up_store(const QStringList& args) {
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qelmar --store ACCOUNT STORE\n");
        return 2;
    }
    return write_store_identity(args[2], args[3]) ? 0 : 1;
}
} // namespace

int program_init(int argc, char** argv) {
    QApplication application(argc, argv);
    init_global_variables();
    ExitCallback exit_callback;
    run_module_initialisers();
    const QStringList args = application.arguments();
    if (args.size() > 1 && args[1] == QStringLiteral("--store"))
        return set_up_store(args);

    MainWindow window;
    add_window_buttons(window);
    const StartupSteps steps{[] { return LoginWindow().exec() == QDialog::Accepted; },
                             [] { show_tip(QStringLiteral("无法连接服务器，软件将在断网模式下运行。")); }};
    if (startup_main_window(window, steps) == StartupResult::EndProgram)
        return 0;
    window.show();
    return application.exec();
}
