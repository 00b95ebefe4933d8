/*
 * Reads one day of the operation log and turns each row into a LogLine. Offline the rows come from
 * the local table by a prefix match on the time; online they arrive in pages and are gathered into
 * one list. Both ways arrange the values in the order of kLineFields before line_of builds the
 * line.
 */
#include "reports/operation_log_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
// line_of picks the values by position, so this order must stay that of LogLine's members.
const QStringList kLineFields{log_columns::time, log_columns::action, log_columns::amount,
                              log_columns::operator_name, log_columns::kind};

// Needs at least five values, as it indexes without a check.
LogLine line_of(const QStringList& values) { return {values[0], values[1], values[2], values[3], values[4]}; }

Result<QList<LogLine>> local_day_log(const StoreSession& session, const QString& day) {
    // The day text ends in 日, which keeps the prefix exact: "2024年3月1日" matches times of the 1st
    // but not "2024年3月10日".
    const auto rows = read_local_rows_with_prefix(table_names::operation_log, kLineFields,
                                                  store_filter(session), log_columns::time, day);
    if (!rows)
        return std::unexpected(rows.error());
    QList<LogLine> lines;
    lines.reserve(rows->size());
    for (const QStringList& row : *rows)
        lines << line_of(row);
    return lines;
}

Result<QList<LogLine>> server_day_log(StoreSession& session, DayLogAsk ask, const QString& day) {
    const int command = ask == DayLogAsk::Query ? command::queried_log_lines : command::day_log_lines;
    QList<LogLine> lines;
    const NamedFields asked{{QStringLiteral("日志表"), session.account + session.store + table_names::operation_log},
                            {QStringLiteral("日期"), day}};
    const auto read = read_pages(session, command, asked, [&](const RecordSet& page) {
        // Columns are looked up by name for each page, so the server's field order does not
        // matter. A field the page lacks gives -1, for which value() below returns an empty text,
        // and the line still has five values.
        QList<int> columns;
        for (const QString& field : kLineFields)
            columns << int(page.fields().indexOf(field));
        for (const QStringList& row : page.rows()) {
            QStringList values;
            for (const int column : columns)
                values << row.value(column);
            lines << line_of(values);
        }
    });
    // Lines gathered from earlier pages are dropped when a later page fails; the caller gets the
    // whole day or an error.
    if (!read)
        return std::unexpected(read.error());
    return lines;
}
} // namespace

namespace operation_log {

Result<QList<LogLine>> read_day(StoreSession& session, DayLogAsk ask, const QString& day) {
    // The ask only selects the server command; the offline read ignores it.
    return session.offline ? local_day_log(session, day) : server_day_log(session, ask, day);
}

} // namespace operation_log
