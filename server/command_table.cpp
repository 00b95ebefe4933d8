#include "server/command_table.h"

#include "server/commands/commands.h"

const CommandTable& command_table() {
    static const CommandTable table = [] {
        CommandTable built;
        register_log_commands(built);
        register_session_commands(built);
        register_settings_commands(built);
        register_item_commands(built);
        register_member_commands(built);
        register_member_list_commands(built);
        return built;
    }();
    return table;
}

RecordSet single_row(const QStringList& fields, const QStringList& values) { return RecordSet(fields, {values}); }
