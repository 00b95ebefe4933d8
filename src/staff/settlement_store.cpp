#include "staff/settlement_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"
#include "sales/card_payment_store.h"
#include "sales/consumption_line_store.h"
#include "sales/member_card_store.h"

namespace {} // namespace

namespace settlements {

Result<QStringList> merchants(StoreSession& session) {
    QStringList names;
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::merchants, {merchant_columns::merchant}, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        for (const QStringList& row : *rows)
            if (!row[0].isEmpty() && !names.contains(row[0]))
                names << row[0];
        return names;
    }
    const auto reply = request_record_set(session, command::settlement_merchants);
    if (!reply)
        return std::unexpected(reply.error());
    for (int row = 0; row < reply->record_count(); ++row)
        names << reply->field_of(row, merchant_columns::merchant);
    return names;
}

Result<double> merchant_day_sum(StoreSession& session, const QString& merchant, const QDate& day) {
    double sum = 0;
    if (session.offline) {
        const auto rows = read_local_rows(table_names::merchants, {merchant_columns::amount},
                                          store_filter(session, {{merchant_columns::date, date_text(day)},
                                                                 {merchant_columns::merchant, merchant}}));
        if (!rows)
            return std::unexpected(rows.error());
        for (const QStringList& row : *rows)
            sum += text_to_number(row[0]);
        return sum;
    }
    const auto reply =
        request_record_set(session, command::merchant_day_amounts,
                           {{merchant_columns::date, date_text(day)}, {merchant_columns::merchant, merchant}});
    if (!reply)
        return std::unexpected(reply.error());
    for (int row = 0; row < reply->record_count(); ++row)
        sum += text_to_number(reply->field_of(row, merchant_columns::amount));
    return sum;
}

} // namespace settlements

namespace {
// add_settlement and, once applied or queued, the local 商家信息表 row.
void add_settlement_row(WriteOperation& operation, const Settlement& settlement, const QString& method,
                        const QDate& day) {
    const QList<FieldValue> values{{merchant_columns::date, date_text(day)},
                                   {merchant_columns::merchant, settlement.merchant},
                                   {merchant_columns::ticket, settlement.ticket},
                                   {merchant_columns::amount, settlement.amount},
                                   {merchant_columns::method, method}};
    NamedFields fields;
    for (const FieldValue& value : values)
        fields.insert(value.field, value.value);
    operation.add(command::add_settlement, fields);
    const QStringList row = new_store_row(operation.session(), table_names::merchants, values);
    operation.after_commit([row] { (void)append_local_row(table_names::merchants, row); });
}

QString settlement_details(const Settlement& settlement) {
    return settlement.merchant + QStringLiteral(" 单据号:") + settlement.ticket + QStringLiteral(" 结算金额:")
        + settlement.amount;
}

} // namespace

namespace settlements {

Result<void> settle_by_shop(StoreSession& session, const Settlement& settlement) {
    const std::optional<PaymentMethod> method = bookings::payment_method_from_text(settlement.method);
    if (!method)
        return failure(QStringLiteral("请选择收银方式！"));
    const QDate today = QDate::currentDate();
    WriteOperation operation(session);
    add_settlement_row(operation, settlement, settlement.method, today);
    const QString details = settlement_details(settlement);
    add_operation_log(operation, QStringLiteral("结算商家:") + details, QStringLiteral("结算商家-") + details,
                      settlement.amount, QStringLiteral("商家结算/") + settlement.method, LocalLogRow::always);
    if (auto booked = bookings::add(operation, {*method, settlement.amount, today, kSaleTakings}); !booked)
        return booked;
    return operation.commit();
}

Result<SettlementCard> card(StoreSession& session, const QString& card_number, double amount) {
    const auto card = card_payments::card_to_pay(session, card_number, amount);
    if (!card)
        return std::unexpected(card.error());
    return SettlementCard{card->balance, card->items, card->has_password};
}

Result<void> settle_by_card(StoreSession& session, const Settlement& settlement, const QString& card_number,
                            const SettlementCard& card) {
    const QDate today = QDate::currentDate();
    WriteOperation operation(session);
    // card_payment first: the server's member_consumption then writes the balance this debit left, not the
    // desk's estimate.
    if (auto paid = card_payments::add(operation, card_number, settlement.amount); !paid)
        return paid;
    const ConsumptionLine line{card_number,
                               date_text(today),
                               QStringLiteral("商家结算-票据号:") + settlement.ticket,
                               settlement.amount,
                               card.items,
                               number_to_text(text_to_number(card.balance) - text_to_number(settlement.amount)),
                               settlement.amount};
    consumption_lines::add(operation, line);
    operation.after_commit([&session, line] { consumption_lines::append_local(session, line); });
    add_settlement_row(operation, settlement, QStringLiteral("储值卡消费"), today);
    const QString details = settlement_details(settlement) + QStringLiteral(" 消费卡号:") + card_number;
    add_operation_log(operation, QStringLiteral("会员卡消费，结算商家:") + details,
                      QStringLiteral("会员卡消费，结算商家-") + details, settlement.amount,
                      QStringLiteral("商家结算/") + settlement.method, LocalLogRow::always);
    return operation.commit();
}

} // namespace settlements
