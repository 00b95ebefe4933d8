/*
 * Checks and books payments from a stored-value card. card_to_pay and balance just read; add puts
 * the payment into a caller's operation and pay wraps add in an operation of its own. In both
 * cases the local members row changes in a hook after the commit, so a refused operation leaves it
 * as it was.
 */
#include "sales/card_payment_store.h"

#include "core/number_text.h"
#include "data/local_rows.h"
#include "sales/member_card_store.h"

#include <QDate>

namespace {} // namespace

namespace card_payments {

QString short_message(const QString& balance) {
    return QStringLiteral("该储值卡片余额为:") + balance + QStringLiteral("元 不足以支付本次商品价格！");
}

Result<MemberCardInfo> card_to_pay(StoreSession& session, const QString& card_number, double amount) {
    const auto card = member_cards::load(session, card_number);
    if (!card)
        return std::unexpected(card.error());
    // A card without a balance is no stored-value card to pay from.
    if (!*card || (*card)->balance.isEmpty())
        return failure(kNoCardMessage);
    // The small tolerance keeps floating-point rounding from refusing an exact payment: a balance
    // of 12.5 pays 12.5, while 12.4 leaves -0.1 and is refused.
    if (text_to_number((*card)->balance) - amount < -0.0000001)
        return failure(short_message((*card)->balance));
    return **card;
}

// An error means the lookup failed; an empty optional means it worked and found no such card.
// Callers have to tell the two apart.
Result<std::optional<QString>> balance(StoreSession& session, const QString& card_number) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, {member_columns::balance},
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        return rows->isEmpty() ? std::optional<QString>() : std::optional(rows->first().first());
    }
    const auto reply =
        query_once(session, command::card_balance, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->record_count() == 0 ? std::optional<QString>()
                                      : std::optional(reply->field_of(0, member_columns::balance));
}

Result<void> add(WriteOperation& operation, const QString& card_number, const QString& amount) {
    StoreSession& session = operation.session();
    const double value = text_to_number(amount);
    if (session.offline) {
        // The balance is not known here, so the message is built with %1 in its place.
        const CardDebit debit{value, value > 0, QDate::currentDate(), short_message(QStringLiteral("%1"))};
        const auto checked = member_cards::check_local_debit(session, card_number, debit);
        if (!checked)
            return std::unexpected(checked.error());
    }
    // The same amount text is sent as the debit and as the points to add, one point for each yuan
    // paid.
    operation.add(command::card_payment, {{QStringLiteral("金额"), amount},
                                          {QStringLiteral("增加积分"), amount},
                                          {member_columns::card_number, card_number}});
    // The row is read again after the commit, so the payment comes off the figures held at that
    // moment. With balance 100, points 20 and a payment of 12.5, the row becomes 87.5 and 32.5.
    operation.after_commit([&session, card_number, value] {
        const QList<FieldValue> filter = store_filter(session, {{member_columns::card_number, card_number}});
        const auto rows =
            read_local_rows(table_names::members, {member_columns::balance, member_columns::points}, filter);
        // The payment already stands at this point, so an unreadable or absent local row is passed
        // over without an error.
        if (!rows || rows->isEmpty())
            return;
        (void)modify_local_rows(
            table_names::members, filter,
            {{member_columns::balance, number_to_text(text_to_number(rows->first()[0]) - value)},
             {member_columns::points, number_to_text(text_to_number(rows->first()[1]) + value)}});
    });
    return {};
}

// A refusal from add returns before the commit, so nothing is sent or queued.
Result<void> pay(StoreSession& session, const QString& card_number, const QString& amount) {
    WriteOperation operation(session);
    if (auto added = add(operation, card_number, amount); !added)
        return added;
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace card_payments
