/*
 * Checks, records and lists a store's group-buy codes, against the server when online and the
 * local table when offline. A code is tested twice on its way: checked_free_code when it is typed,
 * then add_code when the sale that it pays is put together. The query functions bring both sources
 * into the same GroupBuyCode shape, which platform_totals then sums up.
 */
#include "sales/group_buy_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/server_link.h"

#include <QScopeGuard>

namespace {
// The order is relied on by position: code_of and the filter in local_codes read 0 as time, 1 as
// code, 2 as amount and 3 as platform, so a change here must be made there too.
const QStringList kRowFields{group_buy_columns::time, group_buy_columns::code, group_buy_columns::amount,
                             group_buy_columns::platform};

Result<bool> local_code_exists(const StoreSession& session, const QString& code) {
    const auto rows = read_local_rows(table_names::group_buy, {group_buy_columns::code},
                                      store_filter(session, {{group_buy_columns::code, code}}));
    if (!rows)
        return std::unexpected(rows.error());
    return !rows->isEmpty();
}

GroupBuyCode code_of(const QStringList& row) { return {row[0], row[1], row[2], row[3]}; }

Result<QList<GroupBuyCode>> local_codes(const StoreSession& session, const GroupBuyFilter& filter) {
    // A single day with no code or platform can be read by the date at the start of the time
    // column; every other query reads all the store's rows. Both results still pass through
    // group_buy_row_matches.
    const bool one_day = filter.code.isEmpty() && filter.platform.isEmpty() && filter.from == filter.to;
    const auto rows =
        one_day ? read_local_rows_with_prefix(table_names::group_buy, kRowFields, store_filter(session),
                                              group_buy_columns::time, date_text(filter.from))
                : read_local_rows(table_names::group_buy, kRowFields, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    QList<GroupBuyCode> codes;
    for (const QStringList& row : *rows)
        if (group_buy_row_matches(filter, row[0], row[1], row[3]))
            codes << code_of(row);
    return codes;
}

// One filter leads to one query, and the order of the tests decides which: a code comes first and
// ignores the dates, then a platform within its dates, then a single day, then a range.
Result<QList<GroupBuyCode>> server_codes(StoreSession& session, const GroupBuyFilter& filter) {
    NamedFields range{{QStringLiteral("起始日期"), date_text(filter.from)},
                      {QStringLiteral("结束日期"), date_text(filter.to)}};
    // Merely a starting value; each branch below replaces it.
    Result<RecordSet> reply = failure(QString());
    if (!filter.code.isEmpty())
        reply = query_once(session, command::group_buy_search, {{group_buy_columns::code, filter.code}});
    else if (!filter.platform.isEmpty()) {
        range.insert(group_buy_columns::platform, filter.platform);
        reply = query_once(session, command::group_buy_platform, range);
    }
    else if (filter.from == filter.to)
        reply = query_once(session, command::group_buy_day, {{QStringLiteral("日期"), date_text(filter.from)}});
    else
        reply = query_once(session, command::group_buy_range, range);
    if (!reply)
        return std::unexpected(reply.error());
    QList<GroupBuyCode> codes;
    for (int i = 0; i < reply->record_count(); ++i) {
        QStringList row;
        for (const QString& field : kRowFields)
            row << reply->field_of(i, field);
        codes << code_of(row);
    }
    return codes;
}
} // namespace

namespace group_buys {

Result<GroupBuyCode> checked_free_code(StoreSession& session, const QString& platform, const QString& code,
                                                 const QString& amount) {
    // From here on the checked code is used in place of the typed one, so the lookup and the
    // returned code agree.
    const auto checked = checked_group_buy_code(code, platform, amount);
    if (!checked)
        return std::unexpected(checked.error());
    Result<bool> taken = false;
    if (session.offline) {
        taken = local_code_exists(session, *checked);
    } else {
        // Closes the connection on both the error return and the normal path.
        const auto disconnect = qScopeGuard([] { disconnect_server(); });
        const auto reply =
            query_once(session, command::group_buy_search, {{group_buy_columns::code, *checked}});
        if (!reply)
            return std::unexpected(reply.error());
        taken = reply->record_count() > 0;
    }
    // This tests whether the lookup worked; the answer itself is the inner value, tested next.
    if (!taken)
        return std::unexpected(taken.error());
    if (*taken)
        return failure(kGroupBuyCodeUsedMessage);
    // The time stays empty because add_code stamps it when the code is recorded.
    return GroupBuyCode{QString(), *checked, amount, platform};
}

Result<void> add_code(WriteOperation& operation, const std::optional<GroupBuyCode>& code) {
    if (!code)
        return {};
    // Asked again because another sale may have recorded the code locally since it was typed.
    if (operation.session().offline) {
        const auto taken = local_code_exists(operation.session(), code->code);
        if (!taken)
            return std::unexpected(taken.error());
        if (*taken)
            return failure(kGroupBuyCodeUsedMessage);
    }
    // One list feeds both the command and the local row, so the two carry the same time.
    const QList<FieldValue> values{{group_buy_columns::time, time_text()},
                                   {group_buy_columns::code, code->code},
                                   {group_buy_columns::amount, code->amount},
                                   {group_buy_columns::platform, code->platform}};
    NamedFields fields;
    for (const FieldValue& value : values)
        fields.insert(value.field, value.value);
    operation.add(command::add_group_buy_code, fields);
    // Built before the commit and captured by value, so the hook needs neither the code nor the
    // operation later on.
    const QStringList row = new_store_row(operation.session(), table_names::group_buy, values);
    operation.after_commit([row] { (void)append_local_row(table_names::group_buy, row); });
    return {};
}

Result<QList<GroupBuyCode>> codes(StoreSession& session, const GroupBuyFilter& filter) {
    return session.offline ? local_codes(session, filter) : server_codes(session, filter);
}

// There is one total per platform, zero where no code falls. Codes of 20 and 15.5 on the first
// platform give totals[0] a count of 2 and an amount of 35.5.
QList<PlatformTotal> platform_totals(const QList<GroupBuyCode>& codes) {
    QList<PlatformTotal> totals(group_buy_platforms().size());
    for (const GroupBuyCode& code : codes) {
        // An unlisted platform gives -1 and must be skipped before it is used as an index.
        const qsizetype index = group_buy_platforms().indexOf(code.platform);
        if (index < 0)
            continue;
        totals[index].count += 1;
        totals[index].amount += text_to_number(code.amount);
    }
    return totals;
}

} // namespace group_buys
