#pragma once
// Renewing a member card with the card type of its name: the card's expiry, items and balance, the
// takings of the payment method, the consumption line, the renewal record and the log line, as one
// operation (online one batch that the server applies to the card as it holds it, offline one queue
// entry), the local rows following once it was applied or queued.
#include "core/card_renewal.h"
#include "core/result.h"
#include "data/store_session.h"
#include "members/card_type_store.h"
#include "sales/group_buy_store.h"
#include "sales/member_store.h"

#include <QString>

// What the renewal window shows when it opens.
struct RenewalOffer {
    QString card_number;
    MemberCard card;
    CardType card_type; // of the card's name; only the name when the store has no such card type
};

struct RenewalInput {
    QString card_number;
    QString card_kind;        // the card's own 卡类型: "储值卡" gets the amount on its balance
    CardType card_type;       // as the window loaded it
    QString amount;           // the price after discount, as typed
    QString payment_method;   // "现金", "刷卡", "支付宝", "微信" or "团购"
    QString reception_staff;  // 接待客服
    std::optional<GroupBuyCode> group_buy; // the code that pays a group-buy renewal, recorded with it
};

namespace card_renewals {

// The card's name and kind and its card type; refused with kCardGoneMessage when the store has no
// card of the number.
Result<RenewalOffer> load(StoreSession& session, const QString& card_number);

// The card as the renewal would leave it, from the card as it is now. Refused with kCardGoneMessage
// when the card type or the card is gone.
Result<RenewedFields> plan(StoreSession& session, const RenewalInput& input);
// Writes the renewal and its records; the card as it stands afterwards (online as the server left it,
// offline the plan). Nothing is written when any part is refused.
Result<RenewedFields> record(StoreSession& session, const RenewalInput& input,
                             const RenewedFields& planned);

} // namespace card_renewals
