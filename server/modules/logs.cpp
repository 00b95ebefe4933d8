// The operation log (操作日志表).
#include "core/text_helpers.h"
#include "server/modules/modules.h"
#include "server/schema.h"

namespace {
const QString kLogTableKey = QStringLiteral("日志表"); // request field: account + store + table name
const QString kLogTableRefused = QStringLiteral("日志表名与门店不符");
const QString kDay = QStringLiteral("日期"); // request field: the day of the lines
const QStringList kLineFields{log_columns::time, log_columns::action, log_columns::amount,
                              log_columns::operator_name, log_columns::kind};

bool own_log_table(const CommandContext& context) {
    return context.names_store_table(kLogTableKey, table_names::operation_log);
}

// add_commission_log_line names the commission person as well.
CommandResult add_log_line(CommandContext& context) {
    if (!own_log_table(context))
        return CommandResult::refused(kLogTableRefused);
    QList<FieldValue> line;
    line.reserve(kLineFields.size() + 1);
    for (const QString& field : kLineFields)
        line.append({field, context.field(field)});
    if (context.entry.number == command::add_commission_log_line)
        line.append({log_columns::commission, context.field(log_columns::commission)});
    if (!insert_store_row(context, shop_table(table_names::operation_log), line))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// A page of the store's lines whose time begins with the day text, in the order they were written: a
// range over the index on (授权账号, 授权门店, 时间), compared by code point on both backends.
CommandResult day_log_lines(CommandContext& context) {
    if (!own_log_table(context))
        return CommandResult::refused(kLogTableRefused);
    return paged_rows(context, store_day_select(context, table_names::operation_log, kLineFields,
                                                log_columns::time, context.field(kDay)));
}

// A note of the notebook (记事本表); an empty one is no note.
CommandResult add_note(CommandContext& context) {
    if (context.field(note_columns::content).isEmpty())
        return CommandResult::refused(QStringLiteral("请输入记录内容！"));
    QList<FieldValue> note;
    for (const QString& field : {note_columns::date, note_columns::author, note_columns::content})
        note.append({field, context.field(field)});
    return insert_store_row(context, shop_table(table_names::notebook), note) ? CommandResult{}
                                                                             : CommandResult::refused(kWriteFailedMessage);
}
} // namespace

void register_log_commands(HandlerTable& table) {
    table.insert(command::add_log_line, add_log_line);
    table.insert(command::add_commission_log_line, add_log_line);
    table.insert(command::day_log_lines, day_log_lines);
    table.insert(command::queried_log_lines, day_log_lines);
    table.insert(command::add_note, add_note);
}
