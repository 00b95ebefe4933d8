#include "sales/member_card_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "sales/member_store.h"

namespace {
const QStringList kCardFields{member_columns::card_number, member_columns::name,
                              member_columns::card_kind,   member_columns::balance,
                              member_columns::points,      member_columns::in_store_discount,
                              member_columns::expiry_date, member_columns::remark,
                              member_columns::items,       member_columns::state};

MemberCardInfo card_of(const QStringList& values, bool has_password) {
    return {values[0], values[1], values[2], values[3], values[4], values[5],
            values[6], values[7], values[8], values[9], has_password};
}

Result<std::optional<QStringList>> local_card_row(const StoreSession& session, const QString& card_number) {
    const auto rows =
        read_local_rows(table_names::members, kCardFields + QStringList{member_columns::card_password},
                        store_filter(session, {{member_columns::card_number, card_number}}));
    if (!rows)
        return std::unexpected(rows.error());
    if (rows->isEmpty())
        return std::optional<QStringList>();
    return std::optional(rows->first());
}
} // namespace

namespace member_cards {

Result<std::optional<MemberCardInfo>> load(StoreSession& session, const QString& card_number) {
    if (session.offline) {
        const auto row = local_card_row(session, card_number);
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return std::optional<MemberCardInfo>();
        return std::optional(card_of(**row, !(*row)->last().isEmpty()));
    }
    const auto reply =
        query_once(session, command::checkout_card, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->record_count() == 0 || reply->field_of(0, member_columns::card_number).isEmpty())
        return std::optional<MemberCardInfo>();
    QStringList values;
    for (const QString& field : kCardFields)
        values << reply->field_of(0, field);
    return std::optional(card_of(values, reply->field_of(0, QStringLiteral("已设密码")) == QStringLiteral("是")));
}

Result<bool> verify_password(StoreSession& session, const QString& card_number, const QString& typed) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, {member_columns::card_password},
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        return !rows->isEmpty() && members::card_password_matches(typed, rows->first().first());
    }
    const auto reply =
        query_once(session, command::check_card_password,
                   {{member_columns::card_number, card_number},
                    {QStringLiteral("卡片密码"), QString::fromLatin1(typed.toUtf8().toHex())}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->record_count() > 0 && reply->field_of(0, member_columns::card_number) == card_number;
}

Result<MemberCardInfo> check_local_debit(const StoreSession& session, const QString& card_number, const CardDebit& debit) {
    const auto row = local_card_row(session, card_number);
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return failure(kNoCardMessage);
    const MemberCardInfo card = card_of(**row, !(*row)->last().isEmpty());
    if (card.state != QStringLiteral("正常"))
        return failure(kCardNotNormalMessage);
    if (expired_on(card.expiry, debit.day))
        return failure(kCardExpiredMessage);
    if (debit.takes && card.has_password)
        return failure(kOfflineDebitRefused);
    if (debit.balance > 0 && debit.balance > text_to_number(card.balance) + 1e-7)
        return failure(debit.balance_short.contains(QStringLiteral("%1")) ? debit.balance_short.arg(card.balance)
                                                                          : debit.balance_short);
    return card;
}

} // namespace member_cards
