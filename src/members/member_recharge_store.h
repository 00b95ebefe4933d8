#pragma once
// Recharging a member card: the amount on its balance and the bonus on its points, the takings of the
// payment method, the consumption line and the log line, as one operation (online one batch that the
// server applies to the card as it holds it, offline one queue entry); the local rows follow once it
// was applied or queued.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

struct RechargeInput {
    QString card_number;
    QString amount;          // as typed
    QString bonus;           // "0" when no points are given
    QString payment_method;  // "现金", "刷卡", "支付宝", "微信" or "团购"
};

// The card after the recharge, for the receipt.
struct RechargedCard {
    QString balance;
    QString items;
    QString expiry;
};

namespace member_recharges {

// Writes the recharge and its records; the card as it stands afterwards (online as the server left
// it, offline the local row). Refused with kCardGoneMessage when the store has no such card; nothing
// is written when any part is refused.
Result<RechargedCard> record(StoreSession& session, const RechargeInput& input);

} // namespace member_recharges
