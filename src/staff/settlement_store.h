#pragma once
// Settlements with partner merchants (商家信息表): the merchant names, today's sum per merchant and a
// settlement paid by one of the shop's methods, booked with the day's takings in one operation.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QStringList>

struct Settlement {
    QString merchant;
    QString ticket;
    QString amount; // a number above 0
    QString method; // "现金", "刷卡", "支付宝", "微信" or "团购"
};

// The store's merchant names, first seen first: online 144, offline the local rows.
Result<QStringList> settlement_merchants(StoreSession& session);
// The sum of a merchant's settlements of the day: online 145, offline the local rows.
Result<double> merchant_day_sum(StoreSession& session, const QString& merchant, const QDate& day);
// The settlement row (149), its log line and the takings of its method, as one operation.
Result<void> settle_by_shop(StoreSession& session, const Settlement& settlement);
