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

struct RefundRequest {
    QString proof;        // the Alipay account or the order number
    QString payment_kind; // "支付宝" or "微信支付"
    QString name;
    QString phone;
};

namespace online_purchases {

// Every purchase of the store not refunded (online_purchases), by date.
Result<QList<OnlinePurchase>> list(StoreSession& session);
// The purchases from the start day to the end day, both included (online_purchases_range: the end sent
// as the day after).
Result<QList<OnlinePurchase>> between(StoreSession& session, const QDate& from, const QDate& to);
// "yyyy-MM-dd" of a day, as online_purchases_range takes it.
QString day_text(const QDate& day);

// issue_online_ticket and the log line as one operation; once the server has issued it, the price is
// added to the store's local 网络资金表 row.
Result<void> issue_ticket(StoreSession& session, const OnlinePurchase& purchase);

// The form's checks, then file_online_refund, mark_online_refund and the log line as one operation.
Result<void> file_refund(StoreSession& session, const OnlinePurchase& purchase, const RefundRequest& request);

// 可提现金额 of the store's local 网络资金表 row (0 without one).
Result<double> local_withdrawable_amount(const StoreSession& session);

} // namespace online_purchases
