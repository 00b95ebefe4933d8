// Reports: read-only queries of the store's day lines (账目数据), merchant settlements (商家信息表), a
// card's consumption lines and the month's commission sources.
// Every sale raises its store's day line, so a month report reads at most 31 rows and never adds up
// sales.
#include "core/date_text.h"
#include "server/modules/modules.h"

namespace {
const QString kMonth = QStringLiteral("月份");
// With 商家名称 and 收银方式, a listed record names itself for its delete (delete_settlement).
const QStringList kSettlementFields{merchant_columns::date, merchant_columns::ticket,
                                    merchant_columns::amount, merchant_columns::merchant,
                                    merchant_columns::method};
constexpr int kMonthDays = 31;

CommandResult read(const std::optional<RecordSet>& rows) {
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// The twenty fields of the daily summary, from the store's day line of that date.
CommandResult day_accounts(CommandContext& context) {
    namespace d = account_columns;
    static const QStringList fields{
        d::cash_sum,      d::cash_count,        d::pos_sum,         d::pos_count,     d::trial_cards,
        d::voucher_count, d::voucher_sum,       d::group_buy_count, d::group_buy_sum, d::goods_sales,
        d::float_cash,    d::member_sale_count, d::member_sale_sum, d::walk_in_count, d::walk_in_sum,
        d::alipay_count,  d::alipay_sum,        d::wechat_count,    d::wechat_sum,    d::new_members};
    const QList<FieldValue> day = QList<FieldValue>{{d::date, context.field(d::date)}} + store_of(context);
    return read(context.storage.select_rows(shop_table(table_names::accounts), fields, day));
}

// The given fields and 日期 of the store's day lines of days 1 to 31 of the month text, in day order.
// Each day is looked up by its exact key through the unique index (日期, 授权账号, 授权门店).
CommandResult month_day_lines(CommandContext& context, QStringList fields) {
    const QString month = context.field(kMonth);
    QStringList keys, marks;
    for (int day = 1; day <= kMonthDays; ++day) {
        keys << day_key(month, day);
        marks << QStringLiteral("?");
    }
    fields << account_columns::date;
    QStringList names;
    for (const QString& field : fields)
        names << quoted_name(field);
    QVariantList binds{context.account, context.store};
    for (const QString& key : keys)
        binds << key;
    const auto rows = context.storage.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 IN (%6)")
            .arg(names.join(u','), quoted_name(table_names::accounts), quoted_name(kAccountField),
                 quoted_name(kStoreField), quoted_name(account_columns::date), marks.join(u',')),
        binds);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> in_day_order = rows->rows();
    const qsizetype date_column = fields.size() - 1;
    std::sort(in_day_order.begin(), in_day_order.end(), [&](const QStringList& a, const QStringList& b) {
        return keys.indexOf(a[date_column]) < keys.indexOf(b[date_column]);
    });
    return CommandResult::rows(RecordSet(fields, in_day_order));
}

CommandResult month_takings(CommandContext& context) {
    namespace d = account_columns;
    return month_day_lines(context,
                           {d::cash_sum, d::pos_sum, d::group_buy_sum, d::alipay_sum, d::wechat_sum});
}

CommandResult goods_sales_by_day(CommandContext& context) {
    return month_day_lines(context, {account_columns::goods_sales});
}

// The settlements whose ticket number is exactly the text (blanks kept), in entry order.
CommandResult ticket_records(CommandContext& context) {
    const QList<FieldValue> where =
        store_of(context)
        + QList<FieldValue>{{merchant_columns::ticket, context.field(merchant_columns::ticket)}};
    return read(context.storage.select_rows(shop_table(table_names::merchants), kSettlementFields, where));
}

// The first text after every text that begins with the prefix, in code point order: the prefix with
// its last character raised by one. Empty when there is none to give (an empty prefix, or one ending in
// a character that cannot be raised within the basic plane).
QString prefix_end(const QString& prefix) {
    if (prefix.isEmpty())
        return {};
    const char16_t last = prefix.back().unicode();
    if ((last >= 0xD7FF && last < 0xE000) || last >= 0xFFFF)
        return {};
    return prefix.chopped(1) + QChar(char16_t(last + 1));
}

// One merchant's settlements whose 日期 begins with the month text, in entry order. The prefix is
// compared as text, so a typed text carries no wildcards; the range in code point order (collation
// "C" on PostgreSQL, as its index has it) lets the index (授权账号, 授权门店, 商家名称, 日期) find them.
CommandResult merchant_month(CommandContext& context) {
    const QString month = context.field(kMonth), end = prefix_end(month);
    const QString date = quoted_name(merchant_columns::date)
                         + (context.storage.postgres() ? QStringLiteral(" COLLATE \"C\"") : QString());
    QVariantList binds{context.account, context.store, context.field(merchant_columns::merchant),
                       int(month.size()), month};
    QString range;
    if (!end.isEmpty()) {
        range = QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(date);
        binds << month << end;
    }
    return read(context.storage.select(
        QStringLiteral(
            "SELECT %1, %2, %3, %7, %9 FROM %4 WHERE %5 = ? AND %6 = ? AND %7 = ? AND substr(%1, 1, ?) = ?%8 "
            "ORDER BY _id")
            .arg(quoted_name(merchant_columns::date), quoted_name(merchant_columns::ticket),
                 quoted_name(merchant_columns::amount), quoted_name(table_names::merchants),
                 quoted_name(kAccountField), quoted_name(kStoreField),
                 quoted_name(merchant_columns::merchant), range, quoted_name(merchant_columns::method)),
        binds));
}

// The store's distinct merchant names in name order. The walk goes along the index (授权账号, 授权门店,
// 商家名称, 日期) from one name to the next, so it costs one index step per name, not one per row.
CommandResult merchant_names(CommandContext& context) {
    const QString table = quoted_name(table_names::merchants), name = quoted_name(merchant_columns::merchant);
    const QString of_store =
        QStringLiteral("%1 = ? AND %2 = ?").arg(quoted_name(kAccountField), quoted_name(kStoreField));
    const QString sql = QStringLiteral(
        "WITH RECURSIVE names(n) AS ("
        "SELECT (SELECT MIN(%1) FROM %2 WHERE %3 AND %1 > '') "
        "UNION ALL "
        "SELECT (SELECT MIN(%1) FROM %2 WHERE %3 AND %1 > names.n) FROM names WHERE names.n IS NOT NULL) "
        "SELECT n AS %1 FROM names WHERE n IS NOT NULL").arg(name, table, of_store);
    return read(context.storage.select(sql, {context.account, context.store, context.account, context.store}));
}
// A card's consumption lines (会员消费明细表) in the order they were written, through the index
// (授权账号, 授权门店, 卡号); the table key must name the request's own store.
CommandResult consumption_records(CommandContext& context) {
    if (!context.names_store_table(QStringLiteral("明细表"), table_names::member_consumption))
        return CommandResult::refused(QStringLiteral("明细表名与门店不符"));
    namespace c = consumption_columns;
    static const QStringList fields{c::card_number, c::time,    c::item,         c::amount,
                                    c::items_left,  c::balance, c::points_added, c::operator_name};
    const QList<FieldValue> card =
        QList<FieldValue>{{c::card_number, context.field(c::card_number)}} + store_of(context);
    return read(context.storage.select_rows(shop_table(table_names::member_consumption), fields, card));
}

// The commission sources of a month: the store's rows whose date begins with the month text
// ("2024年5月" never finds "2024年11月": the month mark ends it), in the order they were written.
CommandResult month_rows(CommandContext& context, const QString& table, const QStringList& fields,
                         const QString& date_field) {
    return store_rows_of_day(context, table, fields, date_field, context.field(kMonth));
}

CommandResult card_sales_commission(CommandContext& context) {
    return month_rows(context, table_names::members,
                      {member_columns::receptionist, member_columns::card_price}, member_columns::issue_date);
}

CommandResult renewal_commission(CommandContext& context) {
    return month_rows(context, table_names::renewals,
                      {renewal_columns::receptionist, renewal_columns::amount}, renewal_columns::date);
}

// The month's log lines that credit a commission person (提成人员 not empty).
CommandResult service_commission(CommandContext& context) {
    if (!context.names_store_table(QStringLiteral("日志表"), table_names::operation_log))
        return CommandResult::refused(QStringLiteral("日志表名与门店不符"));
    const QStringList fields{log_columns::commission, log_columns::amount};
    CommandResult lines = month_rows(context, table_names::operation_log, fields, log_columns::time);
    if (!lines.ok)
        return lines;
    QList<QStringList> credited;
    for (const QStringList& row : lines.records.rows())
        if (!row.first().isEmpty())
            credited << row;
    return CommandResult::rows(RecordSet(fields, credited));
}
} // namespace

void register_report_commands(HandlerTable& table) {
    table.insert(command::merchant_names, merchant_names);
    table.insert(command::day_accounts, day_accounts);
    table.insert(command::month_takings, month_takings);
    table.insert(command::merchant_month, merchant_month);
    table.insert(command::ticket_records, ticket_records);
    table.insert(command::goods_sales_by_day, goods_sales_by_day);
    table.insert(command::consumption_records, consumption_records);
    table.insert(command::card_sales_commission, card_sales_commission);
    table.insert(command::renewal_commission, renewal_commission);
    table.insert(command::service_commission, service_commission);
}
