#include "data/operation_log.h"

#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/table_definitions.h"

void add_operation_log(WriteOperation& operation, const QString& online_action, const QString& offline_action,
                       const QString& amount, const QString& type, LocalLogRow local_row,
                       const QString& local_type) {
    const RuntimeValues& values = runtime();
    const QString a = values.store_account, s = values.store_name, when = time_text();
    operation.add(1, {a, s, a + s + table_names::operation_log, when, online_action, amount, values.operator_name,
                      type, a, s});
    if (!values.offline_mode && local_row == LocalLogRow::offline_only)
        return;
    const QString name = values.operator_name;
    const QString row_type = local_type.isEmpty() ? type : local_type;
    operation.after_commit([=] {
        LocalTable table;
        if (table.open(local_table_path(table_names::operation_log), table_password()))
            table.append({when, offline_action, amount, name, row_type, a, s});
    });
}
