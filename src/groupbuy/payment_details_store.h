#pragma once
// The store's Alipay and WeChat payments of a day (支付宝微信明细表): online from the server, offline
// from the local table; with the count and sum of each channel.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QList>

enum class PaymentChannel { wechat, alipay, both };

struct PaymentLine {
    QString time;   // 时间
    QString amount; // 金额
    QString type;   // 类型: "支付宝支付" or "微信支付"
    bool operator==(const PaymentLine&) const = default;
};

struct PaymentTotals {
    int alipay_count = 0;
    double alipay_sum = 0;
    int wechat_count = 0;
    double wechat_sum = 0;
};

namespace payment_details {

// The lines whose 时间 begins with the day's date text, of one channel or both, in insertion order.
Result<QList<PaymentLine>> lines(StoreSession& session, const QDate& day, PaymentChannel channel);
// Other 类型 count nowhere; an amount that is no number counts and adds 0.
PaymentTotals totals(const QList<PaymentLine>& lines);

} // namespace payment_details
