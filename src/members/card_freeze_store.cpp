/*
 * Reads and changes the state of a member card together with the reason stored beside it. state()
 * asks the local rows when offline and the server otherwise, while set_frozen() puts the log line
 * and the change into one write operation and updates the local row after the commit.
 */
#include "members/card_freeze_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {} // namespace

namespace card_freezes {

Result<std::optional<CardState>> state(StoreSession& session, const QString& card_number) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::members, {member_columns::state, member_columns::freeze_reason},
                            store_filter(session, {{member_columns::card_number, card_number}}));
        if (!rows)
            return std::unexpected(rows.error());
        // No row means the card was not found, which callers must tell apart from a failed read.
        if (rows->isEmpty())
            return std::nullopt;
        // The fields come in the order the columns were asked for.
        return CardState{rows->first()[0], rows->first()[1]};
    }
    const auto reply = query_once(session, command::card_state, {{member_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    if (reply->record_count() == 0)
        return std::nullopt;
    return CardState{reply->field_of(0, member_columns::state),
                     reply->field_of(0, member_columns::freeze_reason)};
}

// The reason is written when unfreezing too, so it replaces the one given for the freeze.
Result<void> set_frozen(StoreSession& session, const QString& card_number, bool freeze, const QString& reason) {
    const QString state = freeze ? QStringLiteral("冻结") : QStringLiteral("正常");
    const QString action = (freeze ? QStringLiteral("冻结会员卡") : QStringLiteral("解冻会员卡"));
    const QString text = action + QStringLiteral("-卡号:") + card_number + QStringLiteral("  理由:") + reason;
    WriteOperation operation(session);
    add_operation_log(operation, text, text, QStringLiteral("0"), action);
    operation.add(command::set_card_state, {{member_columns::state, state},
                                            {member_columns::freeze_reason, reason},
                                            {member_columns::card_number, card_number}});
    // The texts are captured by copy, the session by reference. The local result is dropped, so a
    // failure there does not turn a committed change into an error.
    operation.after_commit([&session, card_number, state, reason] {
        (void)modify_local_rows(table_names::members,
                                store_filter(session, {{member_columns::card_number, card_number}}),
                                {{member_columns::state, state}, {member_columns::freeze_reason, reason}});
    });
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace card_freezes
