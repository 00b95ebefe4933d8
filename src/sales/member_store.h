#pragma once
// The store's members: whether a card number is taken, how many members there are, and card passwords
// as the member rows hold them. Online the server answers; offline the local 会员资料表, where only
// rows of this store count.
#include "core/card_renewal.h"
#include "core/result.h"
#include "data/store_session.h"
#include "protocol/command_catalogue.h"

#include <QString>
#include <optional>

inline const QString kDuplicateCardMessage = QStringLiteral("卡号重复，请重新输入");
inline const QString kCardGoneMessage = QStringLiteral("未找到该卡片，可能已经修改或者不存在了！");

// The name and kind of a member's card (卡名称, 卡类型).
struct MemberCard {
    QString card_name;
    QString card_kind;
};

namespace members {

// Whether a member of the store holds the card number: online card_number_taken (or its twin
// card_lookup), offline the local rows.
Result<bool> card_number_taken(StoreSession& session, const QString& card_number,
                               int lookup = command::card_number_taken);

// The member of the card number: online member_card, offline the local row; nullopt when the store has
// none.
Result<std::optional<MemberCard>> card(StoreSession& session, const QString& card_number);
// The fields a renewal changes, as the card has them now: online renewal_card, offline the local row;
// nullopt when the store has no such card.
Result<std::optional<RenewedFields>> renewal_card_fields(StoreSession& session, const QString& card_number);

// How many members the store has: online counted by the server (member_count), offline the local member
// rows. A failure when neither can be read; the caller shows it and changes nothing.
Result<int> count(StoreSession& session);

// Card passwords as requests, the queue and the tables hold them: the salted hash of the typed
// password, written as hex digits so that it passes the request keyword filter (which refuses "$" and
// words that Base64 text holds). An empty password stays empty: no password is set.
QString card_password_text(const QString& typed_password);
bool card_password_matches(const QString& typed_password, const QString& stored_text);

} // namespace members
