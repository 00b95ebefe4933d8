/*
 * Records a member's purchase against the card, freezes an expired card and sends the text message
 * about a purchase. record gathers the card debit, the group-buy code, the takings, the
 * consumption line and the log line in one WriteOperation; online it ends with a request for the
 * card, whose reply gives the values after the debit. Once committed, those values, or offline the
 * change itself, go into the local card row, and the local consumption line is built from the
 * result. record returns that updated card, which send_consumption_message needs for the remaining
 * items and balance.
 */
#include "checkout/member_checkout_store.h"

#include "core/date_text.h"
#include "core/included_items.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"

namespace {
const QString kFrozen = QStringLiteral("冻结");
const QString kExpiredReason = QStringLiteral("卡片过期");

// Combines the card number with the store's own filter, so local reads and changes stay within the
// current store.
QList<FieldValue> card_filter(const StoreSession& session, const QString& card_number) {
    return store_filter(session, {{member_columns::card_number, card_number}});
}

// What a purchase or a freeze does to a card, with numbers kept as text. In the local row
// balance_part is subtracted, points are added and uses are taken from the items, while remark,
// state and reason replace the old values. A caller that wants to keep the remark must therefore
// pass the present one.
struct CardChange {
    QString remark, uses, balance_part, points, state, reason;
};

// checkout_debit and, once applied or queued, the local card: online the server's values read back in the
// batch, offline the change applied to the local row.
void add_card_change(WriteOperation& operation, const QString& card_number, const CardChange& change, const QDate& day) {
    operation.add(command::checkout_debit, {{member_columns::remark, change.remark},
                                            {QStringLiteral("使用项目"), change.uses},
                                            {QStringLiteral("余额消费"), change.balance_part},
                                            {QStringLiteral("增加积分"), change.points},
                                            {member_columns::state, change.state},
                                            {member_columns::freeze_reason, change.reason},
                                            {member_columns::card_number, card_number},
                                            {QStringLiteral("日期"), date_text(day)}});
}

void mirror_card(const StoreSession& session, const QString& card_number, const CardChange& change,
                 const std::optional<MemberCardInfo>& server_card) {
    const QList<FieldValue> filter = card_filter(session, card_number);
    // These three are new values, not differences, so they are set the same way with and without
    // the server's card.
    QList<FieldValue> set{{member_columns::remark, change.remark},
                          {member_columns::state, change.state},
                          {member_columns::freeze_reason, change.reason}};
    // The server's values already contain the debit and are copied as they are; applying the
    // change again would take the amount twice.
    if (server_card) {
        set << FieldValue{member_columns::balance, server_card->balance}
            << FieldValue{member_columns::points, server_card->points}
            << FieldValue{member_columns::items, server_card->items};
    } else {
        // The differences are applied to the row as it stands now, not to the card read before the
        // sale. Without a row there is nothing to change.
        const auto rows =
            read_local_rows(table_names::members,
                            {member_columns::balance, member_columns::points, member_columns::items}, filter);
        if (!rows || rows->isEmpty())
            return;
        const QStringList& row = rows->first();
        // A balance of 100 with a balance_part of 30 becomes 70, and 5 points with 88 more become
        // 93.
        set << FieldValue{member_columns::balance,
                          number_to_text(text_to_number(row[0]) - text_to_number(change.balance_part))}
            << FieldValue{member_columns::points,
                          number_to_text(text_to_number(row[1]) + text_to_number(change.points))}
            << FieldValue{member_columns::items, take_item_uses(row[2], change.uses).items};
    }
    (void)modify_local_rows(table_names::members, filter, set);
}

// The card as the checkout reads it, from checkout_card's reply.
std::optional<MemberCardInfo> card_from_reply(const RecordSet& reply) {
    // A record with an empty card number counts as no card, just like a reply without records.
    if (reply.record_count() == 0 || reply.field_of(0, member_columns::card_number).isEmpty())
        return std::nullopt;
    // Filled by position, so the order must follow the members of MemberCardInfo.
    return MemberCardInfo{reply.field_of(0, member_columns::card_number),
                          reply.field_of(0, member_columns::name),
                          reply.field_of(0, member_columns::card_kind),
                          reply.field_of(0, member_columns::balance),
                          reply.field_of(0, member_columns::points),
                          reply.field_of(0, member_columns::in_store_discount),
                          reply.field_of(0, member_columns::expiry_date),
                          reply.field_of(0, member_columns::remark),
                          reply.field_of(0, member_columns::items),
                          reply.field_of(0, member_columns::state),
                          reply.field_of(0, QStringLiteral("已设密码")) == QStringLiteral("是")};
}

// Used twice per sale: for the server command with the planned items and balance, and after the
// commit for the local row with the resulting ones. That is why both are parameters and not taken
// from the sale.
ConsumptionLine consumption_line(const MemberSale& sale, const QString& day, const QString& left_items,
                                 const QString& balance) {
    return {sale.card.card_number, day, member_checkouts::sale_lines(sale.lines, QStringLiteral("丨")),
            sale_amount_text(sale.balance_part, sale.cash_due, sale.total), left_items, balance, sale.total};
}

// The card after the local row took the sale.
MemberCardInfo local_card_after(const StoreSession& session, const MemberCardInfo& before) {
    const auto rows = read_local_rows(
        table_names::members,
        {member_columns::balance, member_columns::points, member_columns::items, member_columns::state},
        card_filter(session, before.card_number));
    // Starts from the card as it was before the sale, which is also what comes back when the local
    // row cannot be read or is missing.
    MemberCardInfo after = before;
    if (rows && !rows->isEmpty()) {
        after.balance = rows->first()[0];
        after.points = rows->first()[1];
        after.items = rows->first()[2];
        after.state = rows->first()[3];
    }
    return after;
}
} // namespace

namespace member_checkouts {

QString sale_lines(const QList<SaleLine>& lines, const QString& ending) {
    QString text;
    // The ending is passed for each line, the last one included; with "丨" the lines run together
    // into the single text used by the log and the consumption line.
    for (const SaleLine& line : lines)
        text += sale_item_line(line.name, line.count, line.amount, ending);
    return text;
}

bool sale_takes(const MemberSale& sale) {
    // The total counts even when nothing comes off the balance: a sale of 50 paid in cash takes
    // something, while one with zero amounts and no uses does not.
    return text_to_number(sale.balance_part) > 0 || text_to_number(sale.total) > 0
           || !taken_uses_text(sale.uses).isEmpty();
}

namespace {
Result<MemberCardInfo> record_member_checkout_on_road(StoreSession& session, const MemberSale& sale) {
    // Read once, so the debit, the takings and the consumption line carry the same day even if
    // midnight passes in between.
    const QDate today = QDate::currentDate();
    const QString uses = taken_uses_text(sale.uses);
    const bool takes = sale_takes(sale);
    // Offline the debit is checked against the local card, before anything is added to an
    // operation.
    if (session.offline) {
        const auto checked = member_cards::check_local_debit(session, sale.card.card_number,
                                                             {text_to_number(sale.balance_part), takes, today,
                                                QStringLiteral("卡片余额不足，请重新读卡！")});
        if (!checked)
            return std::unexpected(checked.error());
    }
    // An empty method stays without a value and is accepted; a text that matches no method ends
    // the sale here.
    std::optional<PaymentMethod> method;
    if (!sale.method.isEmpty()) {
        method = bookings::payment_method_from_text(sale.method);
        if (!method)
            return failure(QStringLiteral("请选择收银方式！"));
    }
    // The total doubles as the points, so a sale of 88 adds 88. Without a freeze the state is
    // written as "正常" and the reason is emptied.
    const CardChange change{sale.card.remark, uses, sale.balance_part, sale.total,
                            sale.freeze ? kFrozen : QStringLiteral("正常"), sale.freeze ? kExpiredReason : QString()};
    WriteOperation operation(session);
    add_card_change(operation, sale.card.card_number, change, today);
    if (auto recorded = group_buys::add_code(operation, sale.group_buy); !recorded)
        return std::unexpected(recorded.error());
    // The payment method is booked with the part due in cash, and the total travels beside it: for
    // a sale of 88 with 30 from the balance and 58 in cash, 58 and 88 are passed.
    if (auto booked = bookings::add(operation, {method, sale.cash_due, today, kSaleTakings, false, false, sale.total});
        !booked) {
        disconnect_server();
        return std::unexpected(booked.error());
    }
    // The desk's estimate; online the server writes the line with the card as its debit left it.
    const QString planned_balance = number_to_text(text_to_number(sale.card.balance) - text_to_number(sale.balance_part));
    consumption_lines::add(operation, consumption_line(sale, date_text(today), left_items_text(sale.uses), planned_balance));
    add_operation_log(operation,
                      QStringLiteral("会员消费 卡号:") + sale.card.card_number + QStringLiteral(" 消费项目:")
                          + sale_lines(sale.lines, QStringLiteral("丨")),
                      QStringLiteral("会员消费 卡号:") + sale.card.card_number + QStringLiteral(" 消费项目:")
                          + sale_lines(sale.lines, QStringLiteral("丨")),
                      sale.total, QStringLiteral("会员消费/") + sale.method);
    // Must stay the last command added, because the step after the commit takes last_reply() for
    // the card. A command added behind it would put its own reply there.
    if (!session.offline)
        operation.add(command::checkout_card, {{member_columns::card_number, sale.card.card_number}});
    MemberCardInfo after = sale.card;
    // Captures by reference, so that it can set after; this holds only while the function is still
    // running, as it is during commit() below.
    operation.after_commit([&] {
        // A reply without a card is handled like the offline case: the change is applied to the
        // local row and the card is read back from there.
        const std::optional<MemberCardInfo> server_card =
            session.offline ? std::nullopt : card_from_reply(operation.last_reply());
        mirror_card(session, sale.card.card_number, change, server_card);
        // Has to follow mirror_card, since local_card_after reads the row just written.
        after = server_card ? *server_card : local_card_after(session, sale.card);
        // Comes last because the line quotes the items and balance of the updated card.
        consumption_lines::append_local(session, consumption_line(sale, date_text(today), after.items, after.balance));
    });
    const auto applied = operation.commit();
    // Before the result is looked at, so the connection closes on success and on failure alike.
    disconnect_server();
    if (!applied)
        return std::unexpected(applied.error());
    return after;
}
} // namespace

Result<MemberCardInfo> record(StoreSession& session, const MemberSale& sale) {
    // The operation and the day are made anew inside the lambda, so a second run does not build on
    // the first.
    return run_with_offline_fallback(session, [&] { return record_member_checkout_on_road(session, sale); });
}

Result<void> freeze_expired_card(StoreSession& session, const MemberCardInfo& card) {
    // Uses the same command as a purchase, but with zero amounts and no uses, so what differs from
    // the present card is the state and the reason. The remark is passed along to keep it.
    const CardChange change{card.remark, {}, QStringLiteral("0"), QStringLiteral("0"), kFrozen, kExpiredReason};
    WriteOperation operation(session);
    add_card_change(operation, card.card_number, change, QDate::currentDate());
    const QString text = QStringLiteral("冻结会员卡-卡号:") + card.card_number + QStringLiteral("  理由:") + kExpiredReason;
    add_operation_log(operation, text, text, QStringLiteral("0"), QStringLiteral("冻结会员卡"));
    // Balance, points and items stay as they were, so the local row gets just the state and
    // reason, and no card is read back from the server.
    operation.after_commit([&session, card] {
        (void)modify_local_rows(
            table_names::members, card_filter(session, card.card_number),
            {{member_columns::state, kFrozen}, {member_columns::freeze_reason, kExpiredReason}});
    });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

// False covers every case without a message: offline, reminder switched off, no mobile number or a
// failed send. It says nothing about the sale, which record books separately.
bool send_consumption_message(StoreSession& session, const MemberSale& sale, const MemberCardInfo& after) {
    if (session.offline)
        return false;
    const auto notice = request_record_set(session, command::consumption_notice);
    // A failed request counts as switched off. The same reply also holds the signature used in the
    // text below.
    if (!notice || notice->field_of(0, QStringLiteral("消费明细提醒")) != QStringLiteral("是")) {
        disconnect_server();
        return false;
    }
    const auto mobile = request_record_set(session, command::member_mobile,
                                           {{member_columns::card_number, sale.card.card_number}});
    // A failed request and a member without a number both end up as an empty text and are handled
    // together.
    const QString number = mobile ? mobile->field_of(0, member_columns::mobile) : QString();
    if (number.isEmpty()) {
        disconnect_server();
        return false;
    }
    // Quotes the remaining items and balance from after, so it needs the card returned by record;
    // sale.card still holds the values from before the purchase.
    const QString text = consumption_message(notice->field_of(0, QStringLiteral("会员办理提醒签名")),
                                             sale.total, after.items, after.balance, date_text(QDate::currentDate()));
    // An operation of its own, separate from the sale, so a failed message leaves the booked
    // purchase untouched.
    WriteOperation operation(session);
    operation.add(command::send_message,
                  {{QStringLiteral("短信内容"), percent_encode(text, false, true)}, {QStringLiteral("手机号"), number}});
    const bool sent = operation.commit().has_value();
    disconnect_server();
    return sent;
}

} // namespace member_checkouts
