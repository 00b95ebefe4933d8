#include "settings/system_parameters.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"

namespace {
constexpr int kStubOffCommand = 32;
constexpr int kStubOnCommand = 33;
constexpr int kIconSizeCommand = 34;
constexpr int kDisplaySettingsCommand = 225;

std::optional<SystemParameters> read_local_parameters() {
    LocalTable table;
    if (!table.open(local_table_path(table_names::system_settings), table_password()))
        return std::nullopt;
    if (find_store_record(table) == 0)
        return SystemParameters{};
    return SystemParameters{table.field(settings_fields::stub) == stub_text(true),
                            table.field(settings_fields::icon_size)};
}
} // namespace

std::optional<SystemParameters> read_server_parameters() {
    const auto reply = query_once(build_request_text(kDisplaySettingsCommand, identity_fields()));
    if (!reply || reply->record_count() == 0)
        return std::nullopt;
    return SystemParameters{reply->field(settings_fields::stub) == stub_text(true),
                            reply->field(settings_fields::icon_size)};
}

std::optional<SystemParameters> read_system_parameters() {
    return runtime().offline_mode ? read_local_parameters() : read_server_parameters();
}

QString stub_text(bool receipt_stub) { return receipt_stub ? QStringLiteral("是") : QStringLiteral("否"); }

QStringList system_parameter_requests(const SystemParameters& values) {
    const int stub_command = values.receipt_stub ? kStubOnCommand : kStubOffCommand;
    return {build_request_text(stub_command, identity_fields()),
            build_request_text(kIconSizeCommand, identity_fields() + QStringList{values.icon_size})};
}

std::optional<int> icon_side(const QString& icon_size) {
    bool whole = false;
    const int side = icon_size.trimmed().toInt(&whole);
    if (!whole || side <= 0)
        return std::nullopt;
    return side;
}
