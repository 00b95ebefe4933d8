#include "members/card_renewal_store.h"

#include "core/date_text.h"
#include "core/field_rules.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"

namespace {

// The consumption line of renewal_consumption and its copy and the local 会员消费明细表.
QList<FieldValue> consumption_values(const StoreSession& session, const RenewalInput& in, const QString& today,
                                     const RenewedFields& card) {
    namespace c = consumption_columns;
    return {{c::card_number, in.card_number}, {c::time, today},
            {c::amount, in.amount},           {c::items_left, card.items},
            {c::balance, card.balance},       {c::operator_name, session.operator_name}};
}

NamedFields named(const QList<FieldValue>& values) {
    NamedFields fields;
    for (const FieldValue& value : values)
        fields.insert(value.field, value.value);
    return fields;
}

void add_records(WriteOperation& operation, const RenewalInput& in, const QString& today, const RenewedFields& planned) {
    const StoreSession& session = operation.session();
    const NamedFields line = named(consumption_values(session, in, today, planned));
    NamedFields keyed = line;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    operation.add(command::renewal_consumption, keyed);
    operation.add(command::renewal_consumption_copy, line);
    operation.add(command::renewal_record, {{renewal_columns::date, today},
                                            {renewal_columns::amount, in.amount},
                                            {renewal_columns::card_number, in.card_number},
                                            {renewal_columns::receptionist, in.reception_staff}});
    add_operation_log(operation, QStringLiteral("会员续费-金额:") + in.amount + QStringLiteral("  会员卡号:") + in.card_number,
                      QStringLiteral("办理卡片续费-卡号：") + in.card_number, in.amount,
                      QStringLiteral("会员卡续费/") + in.payment_method, LocalLogRow::always,
                      QStringLiteral("办理卡片续费/") + in.payment_method);
}

// The local rows of the renewal: the member's card, the consumption line and the renewal record.
void mirror_renewal(const StoreSession& session, const RenewalInput& in, const QString& today, const RenewedFields& card) {
    (void)modify_local_rows(table_names::members,
                            store_filter(session, {{member_columns::card_number, in.card_number}}),
                            {{member_columns::expiry_date, card.expiry},
                             {member_columns::items, card.items},
                             {member_columns::balance, card.balance}});
    QList<FieldValue> line = consumption_values(session, in, today, card);
    line << FieldValue{consumption_columns::item, QStringLiteral("办理卡片续费")}
         << FieldValue{consumption_columns::points_added, QStringLiteral("0")};
    (void)append_local_row(table_names::member_consumption, new_store_row(session, table_names::member_consumption, line));
    (void)append_local_row(table_names::renewals,
                           new_store_row(session, table_names::renewals,
                                         {{renewal_columns::date, today},
                                          {renewal_columns::amount, in.amount},
                                          {renewal_columns::card_number, in.card_number},
                                          {renewal_columns::receptionist, in.reception_staff}}));
}

// The card as the operation's closing read (renewal_card) gives it; the plan when the reply holds no row (a
// resend of an operation the server had applied already).
RenewedFields card_after(const WriteOperation& operation, const RenewedFields& planned) {
    const RecordSet& reply = operation.last_reply();
    if (reply.record_count() == 0)
        return planned;
    return {reply.field_of(0, member_columns::expiry_date), reply.field_of(0, member_columns::items),
            reply.field_of(0, member_columns::balance)};
}
} // namespace

namespace card_renewals {

Result<RenewalOffer> load(StoreSession& session, const QString& card_number) {
    const auto card = members::card(session, card_number);
    if (!card)
        return std::unexpected(card.error());
    if (!*card)
        return failure(kCardGoneMessage);
    RenewalOffer offer{card_number, **card, {}};
    const auto type = card_types::named(session, offer.card.card_name);
    if (!type)
        return std::unexpected(type.error());
    offer.card_type = type->value_or(CardType{});
    offer.card_type.name = offer.card.card_name;
    return offer;
}

Result<RenewedFields> plan(StoreSession& session, const RenewalInput& input) {
    const auto exists = card_types::exists(session, input.card_type.name);
    if (!exists)
        return std::unexpected(exists.error());
    if (!*exists)
        return failure(kCardGoneMessage);
    const auto card = members::renewal_card_fields(session, input.card_number);
    if (!card)
        return std::unexpected(card.error());
    if (!*card)
        return failure(kCardGoneMessage);
    const auto renewed = renewed_card(**card, input.card_kind, input.card_type.months, input.card_type.included_items,
                                      input.amount, QDate::currentDate());
    if (!renewed)
        return failure(kTermWrongMessage);
    return *renewed;
}

Result<RenewedFields> record(StoreSession& session, const RenewalInput& input,
                             const RenewedFields& planned) {
    const auto method = bookings::payment_method_from_text(input.payment_method);
    if (!method)
        return failure(QStringLiteral("请选择收银方式！"));
    const QDate today = QDate::currentDate();
    const QString day = date_text(today);
    WriteOperation operation(session);
    if (auto recorded = group_buys::add_code(operation, input.group_buy); !recorded)
        return std::unexpected(recorded.error());
    // The server renews the card as it holds it: by the card type's name and the amount, not by the
    // values this desk read a moment ago.
    operation.add(command::renew_card, {{item_columns::type_name, input.card_type.name},
                                        {QStringLiteral("金额"), input.amount},
                                        {member_columns::card_number, input.card_number}});
    if (auto booked = bookings::add(operation, {*method, input.amount, today, kSaleTakings}); !booked) {
        disconnect_server();
        return std::unexpected(booked.error());
    }
    add_records(operation, input, day, planned);
    if (!session.offline)
        operation.add(command::renewal_card, {{member_columns::card_number, input.card_number}});
    RenewedFields renewed = planned;
    operation.after_commit([&] {
        renewed = card_after(operation, planned);
        mirror_renewal(session, input, day, renewed);
    });
    const auto applied = operation.commit();
    disconnect_server();
    if (!applied)
        return std::unexpected(applied.error());
    return renewed;
}

} // namespace card_renewals
