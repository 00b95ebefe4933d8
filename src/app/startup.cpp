#include "app/startup.h"

#include "app/main_window.h"
#include "app/messages.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "platform/process_list.h"
#include "settings/system_parameters.h"


namespace {
bool prepare_local_files() {
    QString failure;
    if (ensure_data_folders() && define_local_tables(&failure))
        return true;
    show_message(failure.isEmpty() ? QStringLiteral("无法建立数据目录：") + data_folder() : failure);
    return false;
}

void read_display_settings() {
    const auto parameters = read_server_parameters();
    if (!parameters)
        return;
    runtime().icon_size = parameters->icon_size;
    runtime().stub_flag = stub_text(parameters->receipt_stub);
}

// The local files, the store identity and the operator; false when start-up cannot go on.
bool open_store(MainWindow& window, const StartupSteps& steps) {
    if (!prepare_local_files() || !read_store_identity() || !steps.log_in())
        return false;
    window.resize(1000, 350);
    return true;
}

StartupResult start_offline(MainWindow& window, const StartupSteps& steps) {
    steps.show_offline_notice();
    runtime().offline_mode = true;
    if (!open_store(window, steps))
        return StartupResult::EndProgram;
    runtime().icon_size = QStringLiteral("110");
    runtime().stub_flag = stub_text(true);
    window.resize_icons(110);
    return StartupResult::Running;
}
} // namespace

bool read_store_identity() {
    LocalTable boss;
    if (!boss.open(local_table_path(table_names::boss), table_password()) || !boss.go_to(1)) {
        show_message(QStringLiteral("本地门店账号文件中没有门店信息，请先设置门店账号。"));
        return false;
    }
    runtime().store_account = boss.field(1);
    runtime().store_name = boss.field(5);
    return true;
}

bool write_store_identity(const QString& account, const QString& store) {
    if (!ensure_data_folders() || !define_local_tables())
        return false;
    LocalTable boss;
    if (!boss.open(local_table_path(table_names::boss), table_password()))
        return false;
    if (boss.go_to(1))
        return boss.modify({account, std::nullopt, std::nullopt, std::nullopt, store});
    return boss.append({account, QString(), QString(), QString(), store});
}

StartupResult startup_main_window(MainWindow& window, const StartupSteps& steps) {
    if (count_processes_named(kProgramExecutable) >= 2) {
        show_message(kAlreadyRunning);
        return StartupResult::EndProgram;
    }
    runtime().offline_mode = false;
    window.register_hot_keys();
    if (!connect_server())
        return start_offline(window, steps);
    disconnect_server();
    LocalTable::close_all();
    if (!open_store(window, steps))
        return StartupResult::EndProgram;
    read_display_settings();
    synchronise_offline_queue(steps.approve_privileged_replay);
    return StartupResult::Running;
}
