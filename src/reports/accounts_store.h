#pragma once
// The takings and accounts reports: the store's day line (账目数据) of one day, the day lines of a
// month, and the merchant settlements (商家信息表) by ticket number, by merchant and month, and their
// merchant names. Only the day summary has an offline road (the local day lines); the others read
// the server alone.
#include "core/day_totals.h"
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The day line's texts as stored; empty when the day has no line.
struct DayAccounts {
    QString cash_amount, cash_count;           // 现金金额, 现金笔数
    QString pos_amount, pos_count;             // pos金额, pos笔数
    QString trial_cards;                       // 体验卡数
    QString voucher_count, voucher_amount;     // 代金券数, 代金券金额
    QString group_buy_count, group_buy_amount; // 团购笔数, 团购金额
    QString goods_sales;                       // 商品销售
    QString float_money;                       // 底钱
    QString member_count, member_amount;       // 会员消费数量, 会员消费金额
    QString non_member_count, non_member_amount; // 非会员消费数量, 非会员消费金额
    QString alipay_count, alipay_amount;       // 支付宝笔数, 支付宝金额
    QString wechat_count, wechat_amount;       // 微信笔数, 微信金额
    QString new_members;                       // 新增会员
};

// The payment kinds that count towards a day's takings.
struct PaymentKinds {
    bool cash = true;
    bool pos = true;
    bool alipay = true;
    bool wechat = true;
    bool group_buy = true;
};

// One merchant settlement as the reports list it.
struct SettlementRecord {
    QString date;     // 日期
    QString amount;   // 金额
    QString ticket;   // 票据号
    QString merchant; // 商家名称
    QString method;   // 收银方式
};

namespace accounts {

// Online the server's day line of the day (day_accounts); offline the first local line of the store whose 日期
// holds the day's date text, so "2024年1月1日" never finds 2024年11月1日 or 2024年1月11日.
Result<DayAccounts> of_day(StoreSession& session, const QDate& day);

// Each day line of the month (month_takings) with its takings of the kinds chosen, unrounded.
Result<QList<DatedAmount>> month_takings(StoreSession& session, const QDate& month, const PaymentKinds& kinds);

// The settlements of the ticket number, exactly as typed (ticket_records).
Result<QList<SettlementRecord>> ticket_records(StoreSession& session, const QString& ticket);
// The merchant's settlements of the month (merchant_month).
Result<QList<SettlementRecord>> merchant_month_records(StoreSession& session, const QDate& month,
                                                       const QString& merchant);
// Deletes the one record (delete_settlement, the first of any alike) with its log line; the server
// takes the manager approval that must come first. The takings it booked stay.
Result<void> delete_settlement_record(StoreSession& session, const SettlementRecord& record);
// The store's merchant names, each once (merchant_names).
Result<QStringList> merchant_names(StoreSession& session);

} // namespace accounts
