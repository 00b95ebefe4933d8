#pragma once
// The operation-log line that follows every change: online add_log_line in the store's log table,
// offline a row of the local 操作日志表 (the command is queued as well). Some operations keep the
// local row online too, beside the server's; a few give the local row a type of its own.
#include "data/server_link.h"

#include <optional>

enum class LocalLogRow { offline_only, always };

// With a commission person the line is sent as add_commission_log_line, which names them (提成人员), and the
// local row names them too.
void add_operation_log(WriteOperation& operation, const QString& online_action, const QString& offline_action,
                       const QString& amount, const QString& type,
                       LocalLogRow local_row = LocalLogRow::offline_only, const QString& local_type = QString(),
                       const std::optional<QString>& commission = std::nullopt);
