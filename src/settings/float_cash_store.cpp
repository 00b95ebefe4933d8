/*
 * Checks the manager password, then writes the day's float cash as one operation, stopping at the
 * first step that fails.
 */
#include "settings/float_cash_store.h"

#include "sales/booking_store.h"
#include "sales/staff_store.h"

namespace float_cash {

Result<void> save(StoreSession& session, const QString& amount, const QString& manager_password,
                  const QDate& today) {
    if (auto accepted = staff::check_manager_password(session, manager_password); !accepted)
        return accepted;
    WriteOperation operation(session);
    auto applied = bookings::add_float_cash(operation, amount, today);
    // Nothing is committed when adding the amount failed; the connection is closed either way.
    if (applied)
        applied = operation.commit();
    disconnect_server();
    return applied;
}

} // namespace float_cash
