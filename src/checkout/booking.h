#pragma once
// Booking a sale's takings: the day's account line of 账目数据 (one per store and date), the payment
// method's count and sum on it, and the Alipay or WeChat detail line. Every sale (card issue, renewal,
// recharge, checkout, locker) adds its booking to its own WriteOperation, so the takings are applied
// together with the rest of the sale or not at all; the local rows follow only a committed operation.
#include "data/server_link.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// In the order of the cashier's payment buttons.
enum class PaymentMethod { cash, pos, alipay, wechat, group_buy };

// "现金", "刷卡", "支付宝", "微信", "团购", in PaymentMethod order.
const QStringList& payment_method_texts();
// nullopt for any text but those.
std::optional<PaymentMethod> payment_method_from_text(const QString& text);

// The commands that raise a payment method's pair on the day line, in PaymentMethod order; each takes
// A, S, amount, A, S, date text.
using TakingsCommands = std::array<int, 5>;
inline constexpr TakingsCommands kCardIssueTakings{198, 199, 200, 201, 202}; // also raise 新增会员
inline constexpr TakingsCommands kSaleTakings{38, 39, 40, 41, 42};

struct Booking {
    PaymentMethod method = PaymentMethod::cash;
    QString amount;
    QDate date;
    TakingsCommands commands = kSaleTakings;
    bool new_member = false;   // 新增会员 + 1 on the day line (card issue)
};

// A field of the day line and what to add to it.
struct DayLineAddition {
    QString field;
    double amount;
};

// Makes sure the day's line exists: online asks the server (36) and adds its creation (37) when there
// is none; offline adds 37 when the local table has none. The local line itself is created by the
// operation's local step. False when the server could not be asked; the operation should then stop.
bool add_day_account_line(WriteOperation& operation, const QDate& date);

// Adds the whole booking: the day line (as above), the method's takings command, 43 or 44 with the
// Alipay/WeChat detail line, and the local mirror (day line raised, detail row appended).
bool add_booking(WriteOperation& operation, const Booking& booking);

// The local step of a booking, for sales that raise other fields of the day line as well: finds (or
// appends) the line of the date and the current store in the local 账目数据 and adds to its fields.
void raise_local_day_line(const QDate& date, const QList<DayLineAddition>& additions);
