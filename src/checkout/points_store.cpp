/*
 * Reads a card's points, balance and items, checks a typed amount against the points and writes
 * the spend as one operation. Reading goes to the local rows or to the server depending on
 * session.offline. A spend collects its server commands, registers the local changes to run after
 * the commit, and then commits. Online, spend() does not call refusal() itself, so the caller runs
 * that check beforehand.
 */
#include "checkout/points_store.h"

#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/number_text.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/member_card_store.h"

namespace {
// Slack for the rounding of doubles, so that spending exactly what the card holds is not refused
// over a tiny remainder. It is far below 0.01, the smallest step two decimal places allow.
constexpr double kTolerance = 0.0000001;
} // namespace

namespace points {

Result<std::optional<PointsCard>> load_card(StoreSession& session, const QString& card_number) {
    // The local row is read back by position, so this order has to match the indexes 0, 1 and 2
    // below and the member order of PointsCard.
    const QStringList fields{member_columns::points, member_columns::balance, member_columns::items};
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, fields,
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        if (rows->isEmpty())
            return std::optional<PointsCard>();
        return std::optional(PointsCard{rows->first()[0], rows->first()[1], rows->first()[2]});
    }
    const auto reply =
        query_once(session, command::points_card, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    // No record means no such card, which is a valid answer and not an error.
    if (reply->record_count() == 0)
        return std::optional<PointsCard>();
    return std::optional(PointsCard{reply->field_of(0, member_columns::points),
                                    reply->field_of(0, member_columns::balance),
                                    reply->field_of(0, member_columns::items)});
}

QString refusal(const QString& typed, const QString& current) {
    if (typed.isEmpty())
        return QStringLiteral("请正确输入要消费的积分");
    // Plain digits only, at most two places: "1e2" or " 5" would be stored as typed.
    const std::optional<double> points = ruled_number(typed, kPositivePointsRule);
    if (!points)
        return QStringLiteral("请输入正数积分值");
    // With "10" on the card, "10.01" leaves 0.01 and is refused, while "10" leaves 0 and passes.
    if (*points - text_to_number(current) > kTolerance)
        return QStringLiteral("输入积分大于现有积分");
    return {};
}

QString log_action(const QString& card_number, const QString& points) {
    return QStringLiteral("积分消费-额度:") + points + QStringLiteral("  会员卡号:") + card_number;
}

Result<void> spend(StoreSession& session, const QString& card_number, const QString& points,
                   const PointsCard& card) {
    // Offline the amount is measured against the points of the local row, not those the window
    // loaded, which may have changed since.
    if (session.offline) {
        const auto checked = member_cards::check_local_debit(session, card_number, {0, true, QDate(), {}});
        if (!checked)
            return std::unexpected(checked.error());
        if (const QString refusal = points::refusal(points, checked->points); !refusal.isEmpty())
            return failure(refusal);
    }
    // Taken once, so the server lines and the local row carry the same day even if midnight passes
    // in between.
    const QString day = date_text(QDate::currentDate());
    // The points go in as signed text: a typed "5" is recorded as "-5".
    const NamedFields line{{consumption_columns::card_number, card_number},
                           {consumption_columns::time, day},
                           {consumption_columns::items_left, card.items},
                           {consumption_columns::balance, card.balance},
                           {consumption_columns::points_added, QStringLiteral("-") + points},
                           {consumption_columns::operator_name, session.operator_name}};
    // Both consumption commands carry the same values; only the first also gets the name joined
    // from account, store and table.
    NamedFields keyed = line;
    keyed.insert(QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption);
    WriteOperation operation(session);
    operation.add(command::spend_points,
                  {{QStringLiteral("消费积分"), points}, {member_columns::card_number, card_number}});
    operation.add(command::points_consumption, keyed);
    operation.add(command::points_consumption_copy, line);
    const QString action = log_action(card_number, points);
    add_operation_log(operation, action, action, QStringLiteral("0"), QStringLiteral("积分消费"), LocalLogRow::always);
    // The values are copied into the callback, but session is held by reference and must outlive
    // it. The points are worked out from the row as it is then: 100 with 30 spent becomes 70. If
    // the card row can't be read or is missing, only that update is skipped and the consumption
    // row is still appended. The results of both local writes are dropped, so they can't turn a
    // committed spend into a failure.
    operation.after_commit([&session, card_number, points, card, day] {
        const QList<FieldValue> filter = store_filter(session, {{member_columns::card_number, card_number}});
        if (const auto rows = read_local_rows(table_names::members, {member_columns::points}, filter);
            rows && !rows->isEmpty())
            (void)modify_local_rows(table_names::members, filter,
                                    {{member_columns::points, number_to_text(text_to_number(rows->first()[0])
                                                                             - text_to_number(points))}});
        (void)append_local_row(
            table_names::member_consumption,
            new_store_row(session, table_names::member_consumption,
                          {{consumption_columns::card_number, card_number},
                           {consumption_columns::time, day},
                           {consumption_columns::item, QStringLiteral("积分消费")},
                           {consumption_columns::amount, QStringLiteral("0")},
                           {consumption_columns::items_left, card.items},
                           {consumption_columns::balance, card.balance},
                           {consumption_columns::points_added, QStringLiteral("-") + points},
                           {consumption_columns::operator_name, session.operator_name}}));
    });
    // The result is held back so that the connection is closed whether or not the commit
    // succeeded.
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace points
