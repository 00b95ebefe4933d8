#pragma once
// Settlements with partner merchants (商家信息表): the merchant names, today's sum per merchant and a
// settlement, paid by one of the shop's methods (booked with the day's takings in one operation) or
// from a member's stored-value card (the card's debit and consumption line in one operation, no takings).
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QStringList>

struct Settlement {
    QString merchant;
    QString ticket;
    QString amount; // a number above 0
    QString method; // "现金", "刷卡", "支付宝", "微信" or "团购"; with a card it only names the log's kind
};

// The card that is to pay, as the settlement reads it before paying.
struct SettlementCard {
    QString balance; // 卡片余额 as stored
    QString items;   // 包含项目, the line's 剩余项目 as the server writes it
    bool has_password = false;
};

namespace settlements {

// The store's merchant names, first seen first: online settlement_merchants, offline the local rows.
Result<QStringList> merchants(StoreSession& session);
// The sum of a merchant's settlements of the day: online merchant_day_amounts, offline the local rows.
Result<double> merchant_day_sum(StoreSession& session, const QString& merchant, const QDate& day);
// The settlement row (add_settlement), its log line and the takings of its method, as one operation.
Result<void> settle_by_shop(StoreSession& session, const Settlement& settlement);

// The store's card for a settlement of the amount (card_payments::card_to_pay): its balance, items and
// whether it has a password, which the desk must match before paying.
Result<SettlementCard> card(StoreSession& session, const QString& card_number, double amount);
// The card's payment (card_payment, checked again by the server under the card's lock; offline against
// the local row), the consumption line (member_consumption, member_consumption_copy), the settlement row
// (add_settlement, "储值卡消费") and the log line, as one operation. `card` is as settlements::card read
// it: the line's estimate, which the server replaces with the card as its debit left it.
Result<void> settle_by_card(StoreSession& session, const Settlement& settlement, const QString& card_number,
                            const SettlementCard& card);

} // namespace settlements
