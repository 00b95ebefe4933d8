#include "members/member_recharge_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "members/card_renewal_store.h"
#include "sales/booking_store.h"
#include "sales/member_store.h"

namespace {

QList<FieldValue> card_filter(const StoreSession& session, const QString& card_number) {
    return store_filter(session, {{member_columns::card_number, card_number}});
}

void add_records(WriteOperation& operation, const RechargeInput& in, const QString& today, const RechargedCard& card) {
    const StoreSession& session = operation.session();
    NamedFields line{{consumption_columns::card_number, in.card_number},
                     {consumption_columns::time, today},
                     {consumption_columns::amount, in.amount},
                     {consumption_columns::items_left, card.items},
                     {consumption_columns::balance, card.balance},
                     {consumption_columns::points_added, in.bonus},
                     {consumption_columns::operator_name, session.operator_name}};
    NamedFields keyed = line;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    operation.add(command::recharge_consumption, keyed);
    operation.add(command::recharge_consumption_copy, line);
    const QString card_text = QStringLiteral("  会员卡号:") + in.card_number;
    add_operation_log(operation, QStringLiteral("会员充值:金额:") + in.amount + card_text,
                      QStringLiteral("会员充值-金额:") + in.amount + card_text, in.amount,
                      QStringLiteral("会员充值/") + in.payment_method, LocalLogRow::always);
}

// The local card raised as the server raised its own; the card as the local row then holds it.
RechargedCard raise_local_card(const StoreSession& session, const RechargeInput& in) {
    const auto rows = read_local_rows(
        table_names::members,
        {member_columns::balance, member_columns::points, member_columns::items, member_columns::expiry_date},
        card_filter(session, in.card_number));
    if (!rows || rows->isEmpty())
        return {};
    const QStringList& row = rows->first();
    const RechargedCard card{number_to_text(text_to_number(row[0]) + text_to_number(in.amount)), row[2], row[3]};
    (void)modify_local_rows(
        table_names::members, card_filter(session, in.card_number),
        {{member_columns::balance, card.balance},
         {member_columns::points, number_to_text(text_to_number(row[1]) + text_to_number(in.bonus))}});
    return card;
}

// Online the local card takes the server's values of the closing read (recharged_card).
RechargedCard mirror_server_card(const StoreSession& session, const RechargeInput& in, const RecordSet& reply) {
    if (reply.record_count() == 0)
        return raise_local_card(session, in);
    const RechargedCard card{reply.field_of(0, member_columns::balance),
                             reply.field_of(0, member_columns::items),
                             reply.field_of(0, member_columns::expiry_date)};
    (void)modify_local_rows(table_names::members, card_filter(session, in.card_number),
                            {{member_columns::balance, card.balance},
                             {member_columns::points, reply.field_of(0, member_columns::points)}});
    return card;
}

void append_local_line(const StoreSession& session, const RechargeInput& in, const QString& today,
                       const RechargedCard& card) {
    (void)append_local_row(table_names::member_consumption,
                           new_store_row(session, table_names::member_consumption,
                                         {{consumption_columns::card_number, in.card_number},
                                          {consumption_columns::time, today},
                                          {consumption_columns::item, QStringLiteral("充值会员卡")},
                                          {consumption_columns::amount, in.amount},
                                          {consumption_columns::items_left, card.items},
                                          {consumption_columns::balance, card.balance},
                                          {consumption_columns::points_added, in.bonus},
                                          {consumption_columns::operator_name, session.operator_name}}));
}

// The card as the line names it. Offline the local card, which must be there, raised by the amount;
// online nothing is asked: the server refuses a card it has not and writes the line's values itself.
Result<RechargedCard> planned_card(StoreSession& session, const RechargeInput& in) {
    if (!session.offline)
        return RechargedCard{};
    const auto card = members::renewal_card_fields(session, in.card_number);
    if (!card)
        return std::unexpected(card.error());
    if (!*card)
        return failure(kCardGoneMessage);
    return RechargedCard{number_to_text(text_to_number((*card)->balance) + text_to_number(in.amount)), (*card)->items,
                         (*card)->expiry};
}

Result<RechargedCard> record_member_recharge_on_road(StoreSession& session, const RechargeInput& input) {
    const auto method = bookings::payment_method_from_text(input.payment_method);
    if (!method)
        return failure(QStringLiteral("请选择收银方式！"));
    const auto planned = planned_card(session, input);
    if (!planned)
        return std::unexpected(planned.error());
    const QDate today = QDate::currentDate();
    WriteOperation operation(session);
    operation.add(command::recharge_card, {{QStringLiteral("金额"), input.amount},
                                           {QStringLiteral("赠送积分"), input.bonus},
                                           {member_columns::card_number, input.card_number}});
    if (auto booked = bookings::add(operation, {*method, input.amount, today, kSaleTakings}); !booked) {
        disconnect_server();
        return std::unexpected(booked.error());
    }
    // The card's own row first, then its consumption line with the values it left.
    RechargedCard recharged = *planned;
    operation.after_commit([&] {
        recharged = session.offline ? raise_local_card(session, input)
                                    : mirror_server_card(session, input, operation.last_reply());
        append_local_line(session, input, date_text(today), recharged);
    });
    add_records(operation, input, date_text(today), *planned);
    if (!session.offline)
        operation.add(command::recharged_card, {{member_columns::card_number, input.card_number}});
    const auto applied = operation.commit();
    disconnect_server();
    if (!applied)
        return std::unexpected(applied.error());
    return recharged;
}
} // namespace

namespace member_recharges {

Result<RechargedCard> record(StoreSession& session, const RechargeInput& input) {
    return run_with_offline_fallback(session, [&] { return record_member_recharge_on_road(session, input); });
}

} // namespace member_recharges
