/*
 * Replaces a card's password with one privileged write and copies the new hash into the local
 * members row afterwards. The current password is compared here when offline, while online it
 * travels with the command.
 */
#include "sales/card_password_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"
#include "sales/member_store.h"

namespace {

// Offline: the typed current password against the local row.
Result<void> check_local_password(const StoreSession& session, const QString& card_number, const QString& current) {
    const auto rows = read_local_rows(table_names::members, {member_columns::card_password},
                                      store_filter(session, {{member_columns::card_number, card_number}}));
    if (!rows)
        return std::unexpected(rows.error());
    if (rows->isEmpty())
        return failure(kCardGoneMessage);
    // An empty current password skips the comparison, but the card must still exist locally.
    if (!current.isEmpty() && !members::card_password_matches(current, rows->first().first()))
        return failure(kWrongCardPasswordMessage);
    return {};
}
} // namespace

namespace card_passwords {

Result<void> change(StoreSession& session, const QString& card_number, const QString& new_password,
                                  const QString& current_password) {
    // Checked before the operation is built, so a wrong password queues nothing.
    if (session.offline)
        if (auto checked = check_local_password(session, card_number, current_password); !checked)
            return checked;
    const QString hash = members::card_password_text(new_password);
    WriteOperation operation(session);
    // Offline the current password is sent empty, which keeps it out of the queued command.
    operation.add(command::change_card_password,
                  {{member_columns::card_password, hash},
                   {member_columns::card_number, card_number},
                   {QStringLiteral("原卡片密码"), session.offline ? QString() : current_password}});
    // The strings are captured by value, the session by reference, so the session must outlive the
    // commit.
    operation.after_commit([&session, card_number, hash] {
        (void)modify_local_rows(table_names::members,
                                store_filter(session, {{member_columns::card_number, card_number}}),
                                {{member_columns::card_password, hash}});
    });
    // The outcome is kept first, so the connection is closed after success and failure alike.
    const auto applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace card_passwords
