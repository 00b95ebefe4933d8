// The operation log (操作日志表).
#include "server/modules/modules.h"

namespace {
const QString kLogTableKey = QStringLiteral("日志表"); // request field: account + store + table name
const QStringList kLineFields{QStringLiteral("时间"), QStringLiteral("行为"), QStringLiteral("金额"),
                              QStringLiteral("操作员"), QStringLiteral("类型")};

CommandResult add_log_line(CommandContext& context) {
    if (context.field(kLogTableKey) != context.account + context.store + table_names::operation_log)
        return CommandResult::refused(QStringLiteral("日志表名与门店不符"));
    QList<FieldValue> line;
    for (const QString& field : kLineFields)
        line.append({field, context.field(field)});
    if (!insert_store_row(context, shop_table(table_names::operation_log), line))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}
} // namespace

void register_log_commands(HandlerTable& table) { table.insert(command::add_log_line, add_log_line); }
