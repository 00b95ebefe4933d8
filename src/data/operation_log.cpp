#include "data/operation_log.h"

#include "core/date_text.h"
#include "data/local_rows.h"
#include "protocol/table_definitions.h"

void add_operation_log(WriteOperation& operation, const QString& online_action, const QString& offline_action,
                       const QString& amount, const QString& type, LocalLogRow local_row,
                       const QString& local_type, const std::optional<QString>& commission) {
    const StoreSession& session = operation.session();
    const QString when = time_text();
    const QString commission_field = QStringLiteral("提成人员");
    NamedFields line{{QStringLiteral("日志表"), session.account + session.store + table_names::operation_log},
                     {QStringLiteral("时间"), when},
                     {QStringLiteral("行为"), online_action},
                     {QStringLiteral("金额"), amount},
                     {QStringLiteral("操作员"), session.operator_name},
                     {QStringLiteral("类型"), type}};
    if (commission)
        line.insert(commission_field, *commission);
    operation.add(commission ? command::add_commission_log_line : command::add_log_line, line);
    if (!session.offline && local_row == LocalLogRow::offline_only)
        return;
    const QStringList row = new_store_row(session, table_names::operation_log,
                                          {{QStringLiteral("时间"), when},
                                           {QStringLiteral("行为"), offline_action},
                                           {QStringLiteral("金额"), amount},
                                           {QStringLiteral("操作员"), session.operator_name},
                                           {QStringLiteral("类型"), local_type.isEmpty() ? type : local_type},
                                           {commission_field, commission.value_or(QString())}});
    // The server has the line already; a local row that cannot be written is not worth failing for.
    operation.after_commit([row] { (void)append_local_row(table_names::operation_log, row); });
}
