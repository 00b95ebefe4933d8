#pragma once
// The store's operation log (操作日志表) of one day: online from the server, offline from the local
// table file, only this store's lines.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

struct LogLine {
    QString time;          // 时间
    QString action;        // 行为
    QString amount;        // 金额
    QString operator_name; // 操作员
    QString type;          // 类型
};

// What the lines are read for: the day chosen in the date box, or the operator's query.
enum class DayLogAsk { DayChosen, Query };

namespace operation_log {

// The lines whose time begins with the day text ("2024年3月5日"), in the order they were written:
// online from the server, offline from the local 操作日志表.
Result<QList<LogLine>> read_day(StoreSession& session, DayLogAsk ask, const QString& day);

} // namespace operation_log
