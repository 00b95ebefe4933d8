#pragma once
// Booking a sale's takings: the day's account line of 账目数据 (one per store and date), the payment
// method's count and sum on it, and the Alipay or WeChat detail line. Every sale adds its booking to its
// own WriteOperation, so the takings are applied together with the rest of the sale or not at all; the
// local rows follow only a committed operation.
#include "core/result.h"
#include "data/server_link.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// In the order of the cashier's payment buttons.
enum class PaymentMethod { cash, pos, alipay, wechat, group_buy };

// The commands that raise a payment method's pair on the day line, in PaymentMethod order.
using TakingsCommands = std::array<int, 5>;
// A sale's takings.
inline constexpr TakingsCommands kSaleTakings{command::sale_takings_cash, command::sale_takings_pos,
                                              command::sale_takings_alipay, command::sale_takings_wechat,
                                              command::sale_takings_group_buy};
// They raise 新增会员 as well.
inline constexpr TakingsCommands kCardIssueTakings{
    command::card_issue_takings_cash, command::card_issue_takings_pos, command::card_issue_takings_alipay,
    command::card_issue_takings_wechat, command::card_issue_takings_group_buy};

// A walk-in goods sale's takings: the method's pair and 商品销售, the amount sent twice.
inline constexpr TakingsCommands kGoodsTakings{command::goods_takings_cash, command::goods_takings_pos,
                                               command::goods_takings_alipay, command::goods_takings_wechat,
                                               command::goods_takings_group_buy};

struct Booking {
    std::optional<PaymentMethod> method = PaymentMethod::cash; // none: a sale of 0 books no takings
    QString amount;
    QDate date;
    TakingsCommands commands;
    bool new_member = false; // 新增会员 + 1 on the day line (card issue)
    bool walk_in = false;    // a walk-in sale: walk_in_takings raises 非会员消费数量 and 非会员消费金额
    QString member_sale_total{}; // a member sale: member_sale_takings raises 会员消费数量/金额
    // A goods sale: 商品销售 raised by the amount as well; without a method (paid by card)
    // member_goods_takings alone.
    bool goods_sale = false;
};

namespace bookings {

// "现金", "刷卡", "支付宝", "微信", "团购", in PaymentMethod order.
const QStringList& payment_method_texts();
// nullopt for any text but those.
std::optional<PaymentMethod> payment_method_from_text(const QString& text);

// Adds the whole booking: the day's line (create_day_line makes it when there is none; online it is sent
// unasked, offline when the local table has none), the method's takings command, walk_in_takings for a
// walk-in sale, member_sale_takings for a member sale, alipay_detail or wechat_detail with the detail
// line, and the local mirror (the day line raised, the detail row appended). A failure when the local
// day line could not be looked up; the operation should then stop.
Result<void> add(WriteOperation& operation, const Booking& booking);

// On the day line that bookings::add made sure of: a voucher deducted (voucher_takings: 代金券数 + 1, 代金券金额
// + the amount) and a trial card used (trial_card_takings: 体验卡数 + 1); the local line is raised after the
// commit.
void add_voucher_use(WriteOperation& operation, const QString& amount, const QDate& date);
void add_trial_card_use(WriteOperation& operation, const QDate& date);

// The day's float cash (底钱) set to the amount on the day line, made when missing (create_day_line,
// set_float_cash, a privileged write); the local line follows after the commit.
Result<void> add_float_cash(WriteOperation& operation, const QString& amount, const QDate& date);

} // namespace bookings
