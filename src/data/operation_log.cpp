/*
 * Builds one log line for a change and hangs it on the caller's WriteOperation, so it goes out in
 * the same batch as the change itself. The command is added at once; the local row is prepared
 * here but written only by a step that runs after a successful commit.
 */
#include "data/operation_log.h"

#include "core/date_text.h"
#include "data/local_rows.h"
#include "protocol/table_definitions.h"

void add_operation_log(WriteOperation& operation, const QString& online_action, const QString& offline_action,
                       const QString& amount, const QString& type, LocalLogRow local_row,
                       const QString& local_type, const std::optional<QString>& commission) {
    const StoreSession& session = operation.session();
    const QString when = time_text();
    NamedFields line{{QStringLiteral("日志表"), session.account + session.store + table_names::operation_log},
                     {log_columns::time, when},
                     {log_columns::action, online_action},
                     {log_columns::amount, amount},
                     {log_columns::operator_name, session.operator_name},
                     {log_columns::kind, type}};
    // An empty commission is still a commission: it picks the other command and sends the field
    // empty, while nullopt leaves the field out.
    if (commission)
        line.insert(log_columns::commission, *commission);
    operation.add(commission ? command::add_commission_log_line : command::add_log_line, line);
    // When the session is already offline the local row is made whatever local_row says; online it
    // is made only for LocalLogRow::always.
    if (!session.offline && local_row == LocalLogRow::offline_only)
        return;
    const QStringList row = new_store_row(session, table_names::operation_log,
                                          {{log_columns::time, when},
                                           {log_columns::action, offline_action},
                                           {log_columns::amount, amount},
                                           {log_columns::operator_name, session.operator_name},
                                           {log_columns::kind, local_type.isEmpty() ? type : local_type},
                                           {log_columns::commission, commission.value_or(QString())}});
    // The server has the line already; a local row that cannot be written is not worth failing for.
    operation.after_commit([row] { (void)append_local_row(table_names::operation_log, row); });
}
