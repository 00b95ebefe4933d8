/*
 * Fetches the store's daily takings and merchant settlements as texts, and deletes single
 * settlements. A day summary comes from the server or from local rows, depending on
 * session.offline, and both ways fill the same structure through the table in day_fields(). The
 * month report adds up each reply row by payment kind, and both settlement queries share one
 * reader. A failed query goes back to the caller as its error, with no partial result. The delete
 * is the one write here, and it ends by closing the server connection.
 */
#include "reports/accounts_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

#include <utility>

namespace {
// The field name under which both month queries send their month text.
const QString kMonth = QStringLiteral("月份");

// The 账目数据 fields of the summary, each with the value it fills.
const QList<std::pair<QString, QString DayAccounts::*>>& day_fields() {
    // Built on the first call and shared afterwards. load_accounts_offline depends on the order,
    // reading the pair at index i from column i + 1; server_day_accounts looks each field up by
    // name. A pair added here therefore reaches both.
    static const QList<std::pair<QString, QString DayAccounts::*>> fields{
        {account_columns::cash_sum, &DayAccounts::cash_amount},
        {account_columns::cash_count, &DayAccounts::cash_count},
        {account_columns::pos_sum, &DayAccounts::pos_amount},
        {account_columns::pos_count, &DayAccounts::pos_count},
        {account_columns::trial_cards, &DayAccounts::trial_cards},
        {account_columns::voucher_count, &DayAccounts::voucher_count},
        {account_columns::voucher_sum, &DayAccounts::voucher_amount},
        {account_columns::group_buy_count, &DayAccounts::group_buy_count},
        {account_columns::group_buy_sum, &DayAccounts::group_buy_amount},
        {account_columns::goods_sales, &DayAccounts::goods_sales},
        {account_columns::float_cash, &DayAccounts::float_money},
        {account_columns::member_sale_count, &DayAccounts::member_count},
        {account_columns::member_sale_sum, &DayAccounts::member_amount},
        {account_columns::walk_in_count, &DayAccounts::non_member_count},
        {account_columns::walk_in_sum, &DayAccounts::non_member_amount},
        {account_columns::alipay_count, &DayAccounts::alipay_count},
        {account_columns::alipay_sum, &DayAccounts::alipay_amount},
        {account_columns::wechat_count, &DayAccounts::wechat_count},
        {account_columns::wechat_sum, &DayAccounts::wechat_amount},
        {account_columns::new_members, &DayAccounts::new_members},
    };
    return fields;
}

// Each value is a pointer to member, so the pair of cash_sum writes the reply's text into
// accounts.cash_amount. No text is converted on the way.
Result<DayAccounts> server_day_accounts(StoreSession& session, const QString& day) {
    const auto reply = query_once(session, command::day_accounts, {{account_columns::date, day}});
    if (!reply)
        return std::unexpected(reply.error());
    DayAccounts accounts;
    for (const auto& [field, value] : day_fields())
        accounts.*value = reply->field(field);
    return accounts;
}

// The offline road: the first local line of the store that holds the day's date text.
Result<DayAccounts> load_accounts_offline(const StoreSession& session, const QString& day) {
    // The date is requested first so that it is row[0]; the 20 fields of day_fields() follow as
    // row[1] to row[20].
    QStringList fields{account_columns::date};
    for (const auto& field : day_fields())
        fields << field.first;
    const auto rows = read_local_rows(table_names::accounts, fields, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    DayAccounts accounts;
    for (const QStringList& row : *rows) {
        // A substring test, so a stored date that carries more text, such as a time, still matches
        // its day.
        if (!row[0].contains(day))
            continue;
        for (qsizetype i = 0; i < day_fields().size(); ++i)
            accounts.*day_fields()[i].second = row[i + 1];
        // Without this stop a later line of the same day would overwrite the first.
        break;
    }
    // When no row matches, this is still a success, with every text empty.
    return accounts;
}

// Adds the chosen kinds of one reply row. With only cash 100.5 and pos 20 chosen, the sum runs 0,
// 100.5, 120.5; with no kind chosen it stays "0". The running sum passes through text after each
// addition, so number_to_text limits its precision.
QString day_total(const RecordSet& reply, int row, const PaymentKinds& kinds) {
    const std::pair<bool, QString> parts[] = {{kinds.cash, account_columns::cash_sum},
                                              {kinds.pos, account_columns::pos_sum},
                                              {kinds.alipay, account_columns::alipay_sum},
                                              {kinds.wechat, account_columns::wechat_sum},
                                              {kinds.group_buy, account_columns::group_buy_sum}};
    QString total = QStringLiteral("0");
    for (const auto& [included, field] : parts)
        if (included)
            total = number_to_text(text_to_number(total) + text_to_number(reply.field_of(row, field)));
    return total;
}

Result<QList<SettlementRecord>> settlements(StoreSession& session, int command, const NamedFields& values) {
    const auto reply = query_once(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    QList<SettlementRecord> records;
    // The initialiser is positional and must follow the member order of SettlementRecord: date,
    // amount, ticket, merchant, method. All five are QString, so a swapped pair would still
    // compile.
    for (int row = 0; row < reply->record_count(); ++row)
        records << SettlementRecord{
            reply->field_of(row, merchant_columns::date), reply->field_of(row, merchant_columns::amount),
            reply->field_of(row, merchant_columns::ticket), reply->field_of(row, merchant_columns::merchant),
            reply->field_of(row, merchant_columns::method)};
    return records;
}
} // namespace

namespace accounts {

Result<DayAccounts> of_day(StoreSession& session, const QDate& day) {
    return session.offline ? load_accounts_offline(session, date_text(day)) : server_day_accounts(session, date_text(day));
}

// Gives one entry per reply row, in the reply's order. Rows of the same date are not merged here;
// the caller decides how to treat them.
Result<QList<DatedAmount>> month_takings(StoreSession& session, const QDate& month, const PaymentKinds& kinds) {
    const auto reply = query_once(session, command::month_takings, {{kMonth, month_text(month)}});
    if (!reply)
        return std::unexpected(reply.error());
    QList<DatedAmount> days;
    for (int row = 0; row < reply->record_count(); ++row)
        days << DatedAmount{reply->field_of(row, account_columns::date), day_total(*reply, row, kinds)};
    return days;
}

Result<QList<SettlementRecord>> ticket_records(StoreSession& session, const QString& ticket) {
    return settlements(session, command::ticket_records, {{merchant_columns::ticket, ticket}});
}

Result<QList<SettlementRecord>> merchant_month_records(StoreSession& session, const QDate& month,
                                                       const QString& merchant) {
    return settlements(session, command::merchant_month,
                       {{kMonth, month_text(month)}, {merchant_columns::merchant, merchant}});
}

Result<void> delete_settlement_record(StoreSession& session, const SettlementRecord& record) {
    // The approval is the server's: a queued delete could not have it.
    if (session.offline)
        return failure(QStringLiteral("断网情况下不支持此操作！"));
    // The delete and its log line are added to one operation and go out with the single commit
    // below. All five texts of the record are sent to name it, so they must be unchanged from what
    // the query returned.
    WriteOperation operation(session);
    operation.add(command::delete_settlement, {{merchant_columns::date, record.date},
                                               {merchant_columns::merchant, record.merchant},
                                               {merchant_columns::ticket, record.ticket},
                                               {merchant_columns::amount, record.amount},
                                               {merchant_columns::method, record.method}});
    const QString action = QStringLiteral("删除结算记录-商家:") + record.merchant + QStringLiteral("  票据号:")
                           + record.ticket + QStringLiteral("  日期:") + record.date;
    add_operation_log(operation, action, action, record.amount, QStringLiteral("删除结算记录"));
    // The result is kept first, so the connection is closed after a failed commit as well as a
    // successful one.
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

// Takes one name per reply row and does not look for repeats; the window skips names its box
// already holds.
Result<QStringList> merchant_names(StoreSession& session) {
    const auto reply = query_once(session, command::merchant_names);
    if (!reply)
        return std::unexpected(reply.error());
    QStringList names;
    for (int row = 0; row < reply->record_count(); ++row)
        names << reply->field_of(row, merchant_columns::merchant);
    return names;
}

} // namespace accounts
