#include "app/startup.h"

#include "app/data_sync_prompt.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/startup_store.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "platform/process_list.h"
#include "sales/system_parameters_store.h"

namespace {
constexpr int kOfflineIconSide = 110;

// Without the server's answer the icons and the stub keep what they were.
void read_display_settings(StoreSession& session) {
    const auto parameters = system_parameters::from_server(session);
    if (!parameters || !*parameters)
        return;
    session.icon_size = (*parameters)->icon_size;
    session.stub_flag = system_parameters::stub_text((*parameters)->receipt_stub);
}

// The local files, the store identity and the operator; false when start-up cannot go on.
bool open_store(MainWindow& window, const StartupSteps& steps) {
    if (!passed(startup::prepare_local_files()) || !passed(startup::read_store_identity(window.session()))
        || !steps.log_in())
        return false;
    window.resize(1000, 350);
    window.show_session();
    return true;
}

StartupResult start_offline(MainWindow& window, const StartupSteps& steps) {
    steps.show_offline_notice();
    StoreSession& session = window.session();
    session.offline = true;
    if (!open_store(window, steps))
        return StartupResult::EndProgram;
    session.icon_size = QString::number(kOfflineIconSide);
    // The stub as online: the store's setting, as the last online login left it in the local table.
    const auto parameters = system_parameters::load(session);
    if (!parameters)
        show_failure(parameters.error());
    session.stub_flag = system_parameters::stub_text(parameters && parameters->receipt_stub);
    window.resize_icons(kOfflineIconSide);
    return StartupResult::Running;
}
} // namespace

StartupResult startup_main_window(MainWindow& window, const StartupSteps& steps) {
    if (count_processes_named(kProgramExecutable) >= 2) {
        show_message(kAlreadyRunning);
        return StartupResult::EndProgram;
    }
    StoreSession& session = window.session();
    session.offline = false;
    window.register_hot_keys();
    if (!passed(connect_server()))
        return start_offline(window, steps);
    LocalTable::close_all();
    if (!open_store(window, steps))
        return StartupResult::EndProgram;
    read_display_settings(session);
    window.show_icon_size_setting();
    if (!session.offline) // the link can have failed since the start
        run_data_sync(session, &window);
    return StartupResult::Running;
}
