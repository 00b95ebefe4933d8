/*
 * Fetches a month's amounts, from the server or from the local tables depending on
 * session.offline, and brings both to the same list of name and amount. Card sales need two
 * sources, which joined() appends in a fixed order; services need one. Nothing is summed here, so
 * a name may occur many times, and the first error met ends the query without a partial list.
 */
#include "staff/commission_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
const QString kMonth = QStringLiteral("月份");

// Expects the name in column 0 and the amount in column 1. value() gives an empty string for a
// missing column, where at() would assert.
QList<StaffAmount> amounts_of(const QList<QStringList>& rows) {
    QList<StaffAmount> amounts;
    amounts.reserve(rows.size());
    for (const QStringList& row : rows)
        amounts << StaffAmount{row.value(0), row.value(1)};
    return amounts;
}

// The name and amount fields of the reply's rows.
Result<QList<StaffAmount>> server_amounts(StoreSession& session, int command, const NamedFields& values,
                                          const QString& name_field, const QString& amount_field) {
    const auto reply = request_record_set(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    QList<StaffAmount> amounts;
    amounts.reserve(reply->record_count());
    for (int row = 0; row < reply->record_count(); ++row)
        amounts << StaffAmount{reply->field_of(row, name_field), reply->field_of(row, amount_field)};
    return amounts;
}

// The store's local rows whose date field begins with the month text.
Result<QList<StaffAmount>> local_amounts(const StoreSession& session, const QString& table, const QString& name_field,
                                         const QString& amount_field, const QString& date_field, const QString& month) {
    // The field order here is the one amounts_of relies on. A month text ends with 月, so "2024年1月"
    // does not also match dates in "2024年11月".
    const auto rows = read_local_rows_with_prefix(table, {name_field, amount_field}, store_filter(session), date_field, month);
    if (!rows)
        return std::unexpected(rows.error());
    return amounts_of(*rows);
}

// Either failure fails the whole, since one source alone would give totals that are too low but
// look complete. When both failed, the first error is returned.
Result<QList<StaffAmount>> joined(Result<QList<StaffAmount>> first, const Result<QList<StaffAmount>>& second) {
    if (!first)
        return first;
    if (!second)
        return std::unexpected(second.error());
    *first += *second;
    return first;
}
} // namespace

namespace commissions {

Result<QList<StaffAmount>> card_sales_amounts(StoreSession& session, const QString& month) {
    namespace m = member_columns;
    namespace r = renewal_columns;
    // Both local reads are done before joined() looks at either result.
    if (session.offline)
        return joined(
            local_amounts(session, table_names::members, m::receptionist, m::card_price, m::issue_date,
                          month),
            local_amounts(session, table_names::renewals, r::receptionist, r::amount, r::date, month));
    auto issues = server_amounts(session, command::card_sales_commission, {{kMonth, month}}, m::receptionist,
                                 m::card_price);
    // Returning here spares the second request when the first has already failed.
    if (!issues)
        return issues;
    return joined(std::move(issues), server_amounts(session, command::renewal_commission, {{kMonth, month}},
                                                    r::receptionist, r::amount));
}

// Offline the month is matched against the log's time field by prefix; online it is sent as a
// value beside the table name.
Result<QList<StaffAmount>> service_amounts(StoreSession& session, const QString& month) {
    namespace l = log_columns;
    if (session.offline)
        return local_amounts(session, table_names::operation_log, l::commission, l::amount, l::time, month);
    // The log table's name is put together per store: account "A1" and store "S2" give "A1S2"
    // followed by the operation log's name.
    return server_amounts(
        session, command::service_commission,
        {{QStringLiteral("日志表"), session.account + session.store + table_names::operation_log},
         {kMonth, month}},
        l::commission, l::amount);
}

} // namespace commissions
