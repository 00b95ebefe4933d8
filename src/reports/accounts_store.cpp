#include "reports/accounts_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

#include <utility>

namespace {
const QString kDate = QStringLiteral("日期");
const QString kMonth = QStringLiteral("月份");
const QString kTicket = QStringLiteral("票据号");
const QString kAmount = QStringLiteral("金额");
const QString kMerchant = QStringLiteral("商家名称");
const QString kMethod = QStringLiteral("收银方式");

// The 账目数据 fields of the summary, each with the value it fills.
const QList<std::pair<QString, QString DayAccounts::*>>& day_fields() {
    static const QList<std::pair<QString, QString DayAccounts::*>> fields{
        {QStringLiteral("现金金额"), &DayAccounts::cash_amount},
        {QStringLiteral("现金笔数"), &DayAccounts::cash_count},
        {QStringLiteral("pos金额"), &DayAccounts::pos_amount},
        {QStringLiteral("pos笔数"), &DayAccounts::pos_count},
        {QStringLiteral("体验卡数"), &DayAccounts::trial_cards},
        {QStringLiteral("代金券数"), &DayAccounts::voucher_count},
        {QStringLiteral("代金券金额"), &DayAccounts::voucher_amount},
        {QStringLiteral("团购笔数"), &DayAccounts::group_buy_count},
        {QStringLiteral("团购金额"), &DayAccounts::group_buy_amount},
        {QStringLiteral("商品销售"), &DayAccounts::goods_sales},
        {QStringLiteral("底钱"), &DayAccounts::float_money},
        {QStringLiteral("会员消费数量"), &DayAccounts::member_count},
        {QStringLiteral("会员消费金额"), &DayAccounts::member_amount},
        {QStringLiteral("非会员消费数量"), &DayAccounts::non_member_count},
        {QStringLiteral("非会员消费金额"), &DayAccounts::non_member_amount},
        {QStringLiteral("支付宝笔数"), &DayAccounts::alipay_count},
        {QStringLiteral("支付宝金额"), &DayAccounts::alipay_amount},
        {QStringLiteral("微信笔数"), &DayAccounts::wechat_count},
        {QStringLiteral("微信金额"), &DayAccounts::wechat_amount},
        {QStringLiteral("新增会员"), &DayAccounts::new_members},
    };
    return fields;
}

Result<DayAccounts> server_day_accounts(StoreSession& session, const QString& day) {
    const auto reply = request_record_set(session, command::day_accounts, {{kDate, day}});
    if (!reply)
        return std::unexpected(reply.error());
    DayAccounts accounts;
    for (const auto& [field, value] : day_fields())
        accounts.*value = reply->field(field);
    return accounts;
}

// The offline road: the first local line of the store that holds the day's date text.
Result<DayAccounts> load_accounts_offline(const StoreSession& session, const QString& day) {
    QStringList fields{kDate};
    for (const auto& field : day_fields())
        fields << field.first;
    const auto rows = read_local_rows(table_names::accounts, fields, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    DayAccounts accounts;
    for (const QStringList& row : *rows) {
        if (!row[0].contains(day))
            continue;
        for (qsizetype i = 0; i < day_fields().size(); ++i)
            accounts.*day_fields()[i].second = row[i + 1];
        break;
    }
    return accounts;
}

QString day_total(const RecordSet& reply, int row, const PaymentKinds& kinds) {
    const std::pair<bool, QString> parts[] = {{kinds.cash, QStringLiteral("现金金额")},
                                              {kinds.pos, QStringLiteral("pos金额")},
                                              {kinds.alipay, QStringLiteral("支付宝金额")},
                                              {kinds.wechat, QStringLiteral("微信金额")},
                                              {kinds.group_buy, QStringLiteral("团购金额")}};
    QString total = QStringLiteral("0");
    for (const auto& [included, field] : parts)
        if (included)
            total = number_to_text(text_to_number(total) + text_to_number(reply.field_of(row, field)));
    return total;
}

Result<QList<SettlementRecord>> settlements(StoreSession& session, int command, const NamedFields& values) {
    const auto reply = request_record_set(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    QList<SettlementRecord> records;
    for (int row = 0; row < reply->record_count(); ++row)
        records << SettlementRecord{reply->field_of(row, kDate), reply->field_of(row, kAmount),
                                    reply->field_of(row, kTicket), reply->field_of(row, kMerchant),
                                    reply->field_of(row, kMethod)};
    return records;
}
} // namespace

Result<DayAccounts> day_accounts(StoreSession& session, const QDate& day) {
    return session.offline ? load_accounts_offline(session, date_text(day)) : server_day_accounts(session, date_text(day));
}

Result<QList<DatedAmount>> month_takings(StoreSession& session, const QDate& month, const PaymentKinds& kinds) {
    const auto reply = request_record_set(session, command::month_takings, {{kMonth, month_text(month)}});
    if (!reply)
        return std::unexpected(reply.error());
    QList<DatedAmount> days;
    for (int row = 0; row < reply->record_count(); ++row)
        days << DatedAmount{reply->field_of(row, kDate), day_total(*reply, row, kinds)};
    return days;
}

Result<QList<SettlementRecord>> ticket_records(StoreSession& session, const QString& ticket) {
    return settlements(session, command::ticket_records, {{kTicket, ticket}});
}

Result<QList<SettlementRecord>> merchant_month_records(StoreSession& session, const QDate& month,
                                                       const QString& merchant) {
    return settlements(session, command::merchant_month, {{kMonth, month_text(month)}, {kMerchant, merchant}});
}

Result<void> delete_settlement_record(StoreSession& session, const SettlementRecord& record) {
    // The approval is the server's: a queued delete could not have it.
    if (session.offline)
        return failure(QStringLiteral("断网情况下不支持此操作！"));
    WriteOperation operation(session);
    operation.add(command::delete_settlement, {{kDate, record.date},
                                               {kMerchant, record.merchant},
                                               {kTicket, record.ticket},
                                               {kAmount, record.amount},
                                               {kMethod, record.method}});
    const QString action = QStringLiteral("删除结算记录-商家:") + record.merchant + QStringLiteral("  票据号:")
                           + record.ticket + QStringLiteral("  日期:") + record.date;
    add_operation_log(operation, action, action, record.amount, QStringLiteral("删除结算记录"));
    return operation.commit();
}

Result<QStringList> merchant_names(StoreSession& session) {
    const auto reply = request_record_set(session, command::merchant_names);
    if (!reply)
        return std::unexpected(reply.error());
    QStringList names;
    for (int row = 0; row < reply->record_count(); ++row)
        names << reply->field_of(row, kMerchant);
    return names;
}
