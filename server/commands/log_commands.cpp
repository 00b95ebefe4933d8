// Operation-log lines and the exit notice.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/sessions.h"
#include "server/storage.h"

namespace {
// A, S, A+S+"操作日志表", time, action, amount, operator, type, A, S
CommandResult add_log_line(CommandContext& context) {
    const QStringList& f = context.fields;
    if (f[2] != context.account + context.store + table_names::operation_log)
        return CommandResult::refused(QStringLiteral("日志表名与门店不符"));
    const QStringList row{f[3], f[4], f[5], f[6], f[7], context.account, context.store, QString()};
    if (!context.storage.insert_row(shop_table(table_names::operation_log), row))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The front desk leaves: its session ends.
CommandResult exit_notice(CommandContext& context) {
    end_session(context.storage, context.session.token);
    return {};
}
} // namespace

void register_log_commands(CommandTable& table) {
    table.add(1, {10, Access::Session, true, add_log_line, 8});
    table.add(207, {4, Access::Session, true, exit_notice});
}
