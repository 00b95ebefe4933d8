/*
 * Reads a store's online purchases from the server and writes ticket issues and refunds back. Both
 * listings go through purchases_of, which turns reply records into OnlinePurchase values. Issuing
 * and refunding check the purchase first, then gather their commands and log line in one
 * WriteOperation and commit it. An issued ticket also raises the locally stored withdrawable
 * amount, which local_withdrawable_amount reads.
 */
#include "groupbuy/online_purchase_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "core/online_purchase_rules.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
// The order matters: purchases_of fills OnlinePurchase by position, and purchase_fields picks the
// date, buyer info and key as entries 0, 4 and 6.
const QStringList kPurchaseFields{online_purchase_columns::date,
                                  online_purchase_columns::item,
                                  online_purchase_columns::price,
                                  online_purchase_columns::card_number,
                                  online_purchase_columns::buyer_info,
                                  online_purchase_columns::verified,
                                  QStringLiteral("编号")};

Result<QList<OnlinePurchase>> purchases_of(const Result<RecordSet>& reply) {
    if (!reply)
        return std::unexpected(reply.error());
    QList<OnlinePurchase> purchases;
    for (int i = 0; i < reply->record_count(); ++i) {
        QStringList values;
        for (const QString& field : kPurchaseFields)
            values << reply->field_of(i, field);
        purchases << OnlinePurchase{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
    }
    return purchases;
}

NamedFields purchase_fields(const OnlinePurchase& purchase) {
    return {{kPurchaseFields[0], purchase.date}, {kPurchaseFields[4], purchase.info}, {kPurchaseFields[6], purchase.key}};
}

// Adds to the stored amount: 120 available and a price of 30 store 150, and without a row the sum
// starts from 0. If the amount cannot be read nothing is written, so a failed read does not
// replace it with the price alone.
void add_to_local_funds(const StoreSession& session, const QString& price) {
    const auto available = online_purchases::local_withdrawable_amount(session);
    if (!available)
        return;
    (void)put_store_rows(
        session, table_names::online_funds,
        {{online_funds_columns::available, number_to_text(*available + text_to_number(price))}});
}
} // namespace

namespace online_purchases {

Result<QList<OnlinePurchase>> list(StoreSession& session) {
    return purchases_of(request_record_set(session, command::online_purchases));
}

QString day_text(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// The end is sent as the following day so that the whole last day is included: the 1st to the 3rd
// goes out as the 1st and the 4th.
Result<QList<OnlinePurchase>> between(StoreSession& session, const QDate& from, const QDate& to) {
    return purchases_of(request_record_set(session, command::online_purchases_range,
                                           {{QStringLiteral("起始日期"), day_text(from)},
                                            {QStringLiteral("结束日期"), day_text(to.addDays(1))}}));
}

Result<void> issue_ticket(StoreSession& session, const OnlinePurchase& purchase) {
    if (purchase.state == kVerifiedState)
        return failure(kTicketIssuedMessage);
    WriteOperation operation(session);
    operation.add(command::issue_online_ticket, purchase_fields(purchase));
    add_operation_log(operation, QStringLiteral("网络购票出票:") + purchase.item,
                      QStringLiteral("网络购票出票-") + purchase.item, purchase.price, QStringLiteral("网络购票出票"),
                      LocalLogRow::always);
    // Runs after the commit, so a failed issue leaves the local amount alone. The price is copied
    // into the callback, while session is held by reference and has to outlive it.
    operation.after_commit([&session, price = purchase.price] { add_to_local_funds(session, price); });
    return operation.commit();
}

Result<void> file_refund(StoreSession& session, const OnlinePurchase& purchase, const RefundRequest& request) {
    const QString refusal = refund_form_refusal(request.proof, request.name, request.phone);
    if (!refusal.isEmpty())
        return failure(refusal);
    if (const QString refused = refund_state_refusal(purchase.state); !refused.isEmpty())
        return failure(refused);
    WriteOperation operation(session);
    // The refund record gets the identifying fields plus the form's entries; the second command
    // marks the purchase itself and takes the identifying fields alone.
    NamedFields refund = purchase_fields(purchase);
    refund.insert(QStringLiteral("时间"), time_text());
    refund.insert(QStringLiteral("支付凭证"), request.proof);
    refund.insert(QStringLiteral("支付方式"), request.payment_kind);
    refund.insert(QStringLiteral("客户姓名"), request.name);
    refund.insert(QStringLiteral("客户电话"), request.phone);
    operation.add(command::file_online_refund, refund);
    operation.add(command::mark_online_refund, purchase_fields(purchase));
    const QString action = QStringLiteral("退款网络购买项目，金额:") + purchase.price + QStringLiteral("  预留信息:") + purchase.info;
    add_operation_log(operation, action, action, purchase.price, QStringLiteral("退款网络购买项目"), LocalLogRow::always);
    return operation.commit();
}

Result<double> local_withdrawable_amount(const StoreSession& session) {
    const auto rows =
        read_local_rows(table_names::online_funds, {online_funds_columns::available}, store_filter(session));
    if (!rows)
        return std::unexpected(rows.error());
    // No row gives 0, while a failed read is passed on as an error, so callers can tell the two
    // apart.
    return rows->isEmpty() ? 0.0 : text_to_number(rows->first().first());
}

} // namespace online_purchases
