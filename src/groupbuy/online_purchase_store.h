#pragma once
// The store's online purchases (在线购买表) as the server lists them, the ticket issued once per
// purchase, the refund filed for an unused one.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>

struct OnlinePurchase {
    QString date;  // 购买日期
    QString item;  // 购买项目
    QString price; // 项目价格
    QString card;  // 卡号
    QString info;  // 购买人预留信息
    QString state; // 是否验证
    QString key;   // 编号
    bool operator==(const OnlinePurchase&) const = default;
};

// Every purchase of the store not refunded (22), by date.
Result<QList<OnlinePurchase>> online_purchases(StoreSession& session);
// The purchases from the start day to the end day, both included (25: the end sent as the day after).
Result<QList<OnlinePurchase>> online_purchases_between(StoreSession& session, const QDate& from, const QDate& to);
// "yyyy-MM-dd" of a day, as 25 takes it.
QString purchase_day_text(const QDate& day);

// 23 and the log line as one operation; once the server has issued it, the price is added to the
// store's local 网络资金表 row.
Result<void> issue_online_ticket(StoreSession& session, const OnlinePurchase& purchase);

struct RefundRequest {
    QString proof;        // the Alipay account or the order number
    QString payment_kind; // "支付宝" or "微信支付"
    QString name;
    QString phone;
};
// The form's checks, then 7, 2 and the log line as one operation.
Result<void> file_online_refund(StoreSession& session, const OnlinePurchase& purchase, const RefundRequest& request);

// 可提现金额 of the store's local 网络资金表 row (0 without one).
Result<double> local_withdrawable_amount(const StoreSession& session);
