#pragma once
// Paying a sale from a member's stored-value card, for the goods checkout and the merchant settlement:
//
//   card_payments::balance(session, "8001")        → the balance text, or nullopt when the store has no such card
//   card_payments::pay(session, "8001", "12.5")    → the card pays 12.5 on its own operation
//   card_payments::add(operation, "8001", "12.5")  → the same inside the caller's WriteOperation, so that
//                                                    the payment and the sale are applied together or not at all
//
// The payment (card_payment) takes the amount off 卡片余额 and adds it to 积分, on the card as the server
// holds it, under its row lock. Refused, with the text to show as it is: no such card
// (kNoCardMessage), not "正常" (kCardNotNormalMessage), expired (kCardExpiredMessage), a balance short of
// the amount (card_payments::short_message). A card with a password pays only after
// member_cards::verify_password (sales/member_card_store.h) matched within two minutes, once per match;
// offline such a card does not pay at all (kOfflineDebitRefused). Offline the local row is checked the
// same way, the payment is queued and the local row follows.
#include "core/result.h"
#include "data/server_link.h"
#include "sales/member_card_store.h"

#include <QString>
#include <optional>

namespace card_payments {

// "该储值卡片余额为:" + balance + "元 不足以支付本次商品价格！"
QString short_message(const QString& balance);

// The card that is to pay `amount`: online checkout_card, offline the local row. Refused when the store
// has no such card or it holds no balance (kNoCardMessage) and when its balance is short
// (card_payments::short_message).
Result<MemberCardInfo> card_to_pay(StoreSession& session, const QString& card_number, double amount);

// Online card_balance, offline the local row.
Result<std::optional<QString>> balance(StoreSession& session, const QString& card_number);

// Adds card_payment to the operation (offline after the local check); the local row takes the payment
// once the operation was applied or queued.
Result<void> add(WriteOperation& operation, const QString& card_number, const QString& amount);

// The payment as an operation of its own.
Result<void> pay(StoreSession& session, const QString& card_number, const QString& amount);

} // namespace card_payments
