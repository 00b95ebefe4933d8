// The store's online purchases (在线购买表), each known by its 编号 (the row's _id): the lists, the
// ticket issued once under the row lock with the server's own price credited to 网络资金表, the
// refund filed and marked; the Alipay/WeChat lines of a day; the WeChat window's version text.
#include "server/modules/online_purchases.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "core/online_purchase_rules.h"
#include "core/settings.h"
#include "server/modules/modules.h"
#include "server/modules/purchase_source.h"
#include "server/schema.h"

#include <QDate>

namespace {
// In a request this field carries the row's _id as text, the same value the lists give out under
// this alias; locked_purchase parses it back to a number.
const QString kKey = QStringLiteral("编号");

const TableDefinition& funds() { return shop_table(table_names::online_funds); }

// The store's purchases not refunded, by 购买日期, with the extra condition and its binds; the
// platform's new purchases are stored first.
CommandResult purchases_where(CommandContext& context, const QString& condition, QVariantList binds) {
    // Runs before the select so that orders just fetched appear in the same list. On the read road
    // false also means that lines wait to be stored, which the write then does from what was kept.
    if (!store_new_purchases(context))
        return CommandResult::refused(kWriteFailedMessage);
    // The condition is spliced in as SQL text, so it must come from code, with request values
    // passed as binds. Rows sharing one 购买日期 fall back to _id, which keeps their order stable.
    const QString sql =
        QStringLiteral("SELECT 购买日期, 购买项目, 项目价格, 卡号, 购买人预留信息, 是否验证, CAST(_id AS TEXT) AS 编号 "
                       "FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 是否验证 <> ?%2 ORDER BY 购买日期%3, _id")
            .arg(quoted_name(table_names::online_purchases), condition, log_time_collation(context.storage));
    // The binds follow the order of the marks: account, store, the excluded state, then those of
    // the condition, which stands last in the WHERE.
    const auto rows = context.storage.select(sql, QVariantList{context.account, context.store, kRefundedState} + binds);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}

CommandResult all_purchases(CommandContext& context) { return purchases_where(context, {}, {}); }

// The range is compared as text, so a bound must have the full zero-padded form. The length test
// turns away other widths, and QDate turns away a day such as "2024-02-30".
bool is_day(const QString& text) {
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

// start <= 购买日期 < end, compared as text ("yyyy-MM-dd hh:mm:ss" against "yyyy-MM-dd").
CommandResult purchases_in_range(CommandContext& context) {
    const QString start = context.field(QStringLiteral("起始日期")), end = context.field(QStringLiteral("结束日期"));
    if (!is_day(start) || !is_day(end))
        return CommandResult::refused(QStringLiteral("日期格式错误"));
    const QString collation = log_time_collation(context.storage);
    // With 2024-05-01 and 2024-05-02, "2024-05-01 00:00:00" is listed, because a longer text sorts
    // after its own prefix, and "2024-05-02 00:00:00" is not. The end is thus the first day left
    // out, and equal bounds give an empty list.
    return purchases_where(context, QStringLiteral(" AND 购买日期%1 >= ? AND 购买日期%1 < ?").arg(collation), {start, end});
}

// What the handlers need from the locked row. State and price are the stored values, so neither
// can be set by the request.
struct Purchase {
    QString state;
    QString price;
    qlonglong key = 0;
};

// The keyed purchase of the store, read locked; with `shown`, only when its date and information are
// those the desk shows. A refusal text otherwise.
std::expected<Purchase, QString> locked_purchase(CommandContext& context, bool shown = true) {
    bool whole = false;
    // Empty, non-numeric or overflowing text leaves whole false and gets the same answer as a key
    // that finds no row.
    const qlonglong key = context.field(kKey).toLongLong(&whole);
    if (!whole)
        return std::unexpected(kNoSuchPurchaseMessage);
    // Account and store stand beside the key, so another store's 编号 finds nothing. The lock makes
    // the caller's state check and its later update one step: a second request for the same ticket
    // reads the state the first one left.
    const auto rows = context.storage.select(
        QStringLiteral("SELECT 购买日期, 购买人预留信息, 是否验证, 项目价格 FROM %1 WHERE _id = ? AND 授权账号 = ? AND "
                       "授权门店 = ? %2")
            .arg(quoted_name(table_names::online_purchases), context.storage.lock_clause()),
        {key, context.account, context.store});
    if (!rows)
        return std::unexpected(kReadFailedMessage);
    // The row count is tested first because field_of(0, ...) needs a row. A date or information
    // that differs from the stored text means the desk shows something else, and is answered as no
    // such purchase.
    if (rows->record_count() == 0
        || (shown
            && (rows->field_of(0, online_purchase_columns::date)
                    != context.field(online_purchase_columns::date)
                || rows->field_of(0, online_purchase_columns::buyer_info)
                       != context.field(online_purchase_columns::buyer_info))))
        return std::unexpected(kNoSuchPurchaseMessage);
    return Purchase{rows->field_of(0, online_purchase_columns::verified),
                    rows->field_of(0, online_purchase_columns::price), key};
}

// The update goes by _id alone, without the store, so the key must come from locked_purchase,
// which has checked the owner. A count other than 1 is a failure.
bool set_state(CommandContext& context, qlonglong key, const QString& state) {
    static const QString sql = QStringLiteral("UPDATE %1 SET 是否验证 = ? WHERE _id = ?")
                                   .arg(quoted_name(table_names::online_purchases));
    return context.storage.execute_counted(sql, {state, key}) == 1;
}

// The store's one funds row (made when missing) gets the price and one sale more.
bool credit_funds(CommandContext& context, const QString& price) {
    // Inserting first guarantees a row for the locking select below. An existing row is left as it
    // is, and since adding nothing is normal here, the count is not looked at.
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, '0', '0') ON CONFLICT DO NOTHING")
            .arg(quoted_name(table_names::online_funds), quoted_name(kAccountField), quoted_name(kStoreField),
                 quoted_name(online_funds_columns::available), quoted_name(online_funds_columns::sold));
    if (!context.storage.execute(sql, {context.account, context.store}))
        return false;
    // The new values are computed here from the old ones, so the row stays locked between read and
    // update; otherwise two sales at once could start from the same sum and one would be lost.
    const auto row = context.storage.select_rows_for_update(
        funds(), {online_funds_columns::available, online_funds_columns::sold}, store_of(context));
    if (!row || row->record_count() != 1)
        return false;
    // With 120 available, 4 sold and a price of 30, the row becomes 150 and 5. A sold text that is
    // no whole number counts as 0.
    const QList<FieldValue> set{
        {online_funds_columns::available,
         number_to_text(text_to_number(row->field_of(0, online_funds_columns::available))
                        + text_to_number(price))},
        {online_funds_columns::sold,
         QString::number(row->field_of(0, online_funds_columns::sold).toLongLong() + 1)}};
    return context.storage.update_rows(funds(), set, store_of(context)) == 1;
}

CommandResult issue_ticket(CommandContext& context) {
    const auto purchase = locked_purchase(context);
    if (!purchase)
        return CommandResult::refused(purchase.error());
    if (purchase->state == kVerifiedState)
        return CommandResult::refused(kTicketIssuedMessage);
    if (purchase->state == kRefundedState)
        return CommandResult::refused(kTicketRefundedMessage);
    // The mark comes first, and the funds are credited only when it succeeded. The amount is the
    // price read from the locked row.
    if (!set_state(context, purchase->key, kVerifiedState) || !credit_funds(context, purchase->price))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The request the platform's operator works from; the purchase is marked by mark_online_refund in
// the same operation.
CommandResult file_refund(CommandContext& context) {
    const QString refusal = refund_form_refusal(context.field(QStringLiteral("支付凭证")),
                                                context.field(QStringLiteral("客户姓名")),
                                                context.field(QStringLiteral("客户电话")));
    if (!refusal.isEmpty())
        return CommandResult::refused(refusal);
    // The date and buyer information are not compared here: of the request, only 编号 serves to find
    // the purchase, and the other fields used are those of the form.
    const auto purchase = locked_purchase(context, false);
    if (!purchase)
        return CommandResult::refused(purchase.error());
    // Sent alone, without mark_online_refund, the request must not file a refund of an issued or refunded ticket.
    if (const QString refused = refund_state_refusal(purchase->state); !refused.isEmpty())
        return CommandResult::refused(refused);
    // The order must match the column list of the INSERT: six request fields, then the opening
    // state 待处理, the account and the store, nine values for nine marks.
    QVariantList binds;
    for (const QString& field : {QStringLiteral("时间"), QStringLiteral("支付凭证"), QStringLiteral("支付方式"),
                                 QStringLiteral("客户姓名"), QStringLiteral("客户电话"), kKey})
        binds << context.field(field);
    binds << QStringLiteral("待处理") << context.account << context.store;
    static const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (时间, 支付凭证, 支付方式, 客户姓名, 客户电话, 编号, 状态, 授权账号, 授权门店) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(quoted_name(server_tables::refund_requests));
    return context.storage.execute(sql, binds) ? CommandResult{}
                                               : CommandResult::refused(kWriteFailedMessage);
}

// The row stays, marked "退款", so the list drops it and the ticket can no longer be issued.
CommandResult mark_refund(CommandContext& context) {
    // Unlike file_refund, this also requires the date and buyer information shown at the desk to
    // match the row.
    const auto purchase = locked_purchase(context);
    if (!purchase)
        return CommandResult::refused(purchase.error());
    if (const QString refused = refund_state_refusal(purchase->state); !refused.isEmpty())
        return CommandResult::refused(refused);
    // Only the state changes; 网络资金表 is left alone, as a purchase is credited there when its ticket
    // is issued.
    return set_state(context, purchase->key, kRefundedState) ? CommandResult{}
                                                             : CommandResult::refused(kWriteFailedMessage);
}

// The store's Alipay/WeChat lines of a day (payment_details both, alipay_details, wechat_details), in
// insertion order.
CommandResult payment_details(CommandContext& context) {
    const QString day = context.field(QStringLiteral("日期"));
    if (!date_from_text(day).isValid())
        return CommandResult::refused(QStringLiteral("日期格式错误"));
    // The order matters: fields[0] is the column the day is matched on, and the filter below reads
    // the kind at index 2.
    const QStringList fields{payment_detail_columns::time, payment_detail_columns::amount,
                             payment_detail_columns::kind};
    CommandResult all = store_rows_of_day(context, table_names::alipay_wechat, fields, fields[0], day);
    // Three commands share this handler, and the number of the one called decides which lines
    // stay. A failed read is passed on unchanged.
    const int number = context.entry.number;
    if (!all.ok || number == command::payment_details)
        return all;
    // Any number other than the two tested falls to WeChat, so a further command registered with
    // this handler needs its own case here.
    const QString kept = number == command::alipay_details ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付");
    QList<QStringList> rows;
    for (const QStringList& row : all.records.rows())
        if (row.value(2) == kept)
            rows << row;
    return CommandResult::rows(RecordSet(fields, rows));
}

CommandResult wechat_version(CommandContext&) {
    return CommandResult::rows(single_row({QStringLiteral("版本号")}, {setting(QStringLiteral("server/wechat_version"))}));
}
} // namespace

// Covers every store, without an account filter. The LEFT JOIN keeps a request whose purchase is
// not found, leaving 购买项目 and 项目价格 empty; 编号 is stored as text, hence the cast of _id. An empty
// list means no requests, unlike the empty optional of a failed read.
std::optional<QList<QStringList>> refund_request_lines(Storage& storage) {
    static const QString sql =
        QStringLiteral(
            "SELECT r.时间, r.授权账号, r.授权门店, r.编号, p.购买项目, p.项目价格, r.支付方式, r.支付凭证, "
            "r.客户姓名, r.客户电话, r.状态 FROM %1 r LEFT JOIN %2 p ON CAST(p._id AS TEXT) = r.编号 "
            "AND p.授权账号 = r.授权账号 AND p.授权门店 = r.授权门店 ORDER BY r._id")
            .arg(quoted_name(server_tables::refund_requests), quoted_name(table_names::online_purchases));
    const auto rows = storage.select(sql);
    if (!rows)
        return std::nullopt;
    return rows->rows();
}

void register_online_purchase_commands(HandlerTable& table) {
    table.insert(command::online_purchases, all_purchases);
    table.insert(command::online_purchases_range, purchases_in_range);
    table.insert(command::issue_online_ticket, issue_ticket);
    table.insert(command::file_online_refund, file_refund);
    table.insert(command::mark_online_refund, mark_refund);
    // The same function goes in under three numbers; it tells them apart by context.entry.number.
    table.insert(command::payment_details, payment_details);
    table.insert(command::alipay_details, payment_details);
    table.insert(command::wechat_details, payment_details);
    table.insert(command::wechat_version, wechat_version);
}
