#pragma once
// A member sale of service items as one operation: the card's debit (checkout_debit: the balance part, the
// uses taken and the points, relative to the card as the server holds it), the day line and the method's
// takings, the member-sale figures (member_sale_takings), the consumption line (member_consumption and its
// copy) and the log line; online one batch, offline one queue entry, the local rows once applied or queued.
// Then, online, the member's message (send_message) on its own.
#include "checkout/cashier_store.h"
#include "core/member_checkout_rules.h"
#include "core/result.h"
#include "data/server_link.h"
#include "sales/consumption_line_store.h"
#include "sales/group_buy_store.h"
#include "sales/member_card_store.h"

#include <QList>
#include <QString>

struct MemberSale {
    MemberCardInfo card;      // as the window loaded it
    QList<ItemUse> uses;      // the card's included items with this sale's quantities
    QList<SaleLine> lines;    // the sale file's items
    QString balance_part;     // paid from the card's balance
    QString cash_due;         // paid by the method
    QString total;            // both: the points the card gains
    QString method;           // "现金", "刷卡", "支付宝", "微信", "团购"; empty when the sale needs none
    bool freeze = false;      // the operator chose to freeze the card at a prompt
    std::optional<GroupBuyCode> group_buy; // the code that pays a group-buy sale, recorded with it
};

namespace member_checkouts {

// Whether the sale takes from the card or credits it points: a card password must then be matched.
bool sale_takes(const MemberSale& sale);

// Writes the sale. Offline a card with a password is not debited (kOfflineDebitRefused) and the local
// row is checked as the server checks it. The card as it stands afterwards (online read back in the
// same batch, offline the local row); on a failure nothing was written.
Result<MemberCardInfo> record(StoreSession& session, const MemberSale& sale);

// An expired card frozen at its prompt: nothing taken, 状态 "冻结", 冻结理由 "卡片过期", and the
// freeze's log line.
Result<void> freeze_expired_card(StoreSession& session, const MemberCardInfo& card);

// The member's message of the sale, when the store's switch (consumption_notice) is on and the member has a
// mobile (member_mobile): queued by the server, which lowers the store's count; a short count drops the
// message, never the sale. Nothing offline. Whether a message was queued.
bool send_consumption_message(StoreSession& session, const MemberSale& sale, const MemberCardInfo& after);

// The sale's item lines: "name  X n次  amount元" with the ending after each.
QString sale_lines(const QList<SaleLine>& lines, const QString& ending);

} // namespace member_checkouts
