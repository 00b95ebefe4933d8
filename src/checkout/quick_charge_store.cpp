/*
 * Charges the item bound to a key as a cash sale: the key's setting is read, parsed into an item
 * and booked together with its log line. charge_key() hands these steps to
 * run_with_offline_fallback() as a callback that looks at session.offline whenever it runs. An
 * empty result means that no item came out of the setting, an error that reading or booking
 * failed.
 */
#include "checkout/quick_charge_store.h"

#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"

#include <QScopeGuard>

namespace {
const QString kLogType = QStringLiteral("非会员消费");

Result<QString> hot_key_text(StoreSession& session, const QString& setting) {
    if (session.offline) {
        const auto rows = read_local_rows(table_names::hot_keys, {setting}, store_filter(session));
        if (!rows)
            return std::unexpected(rows.error());
        // A store without a row yields an empty text, not an error.
        return rows->isEmpty() ? QString() : rows->first().first();
    }
    const auto reply = query_once(session, command::hot_key_setting, {{QStringLiteral("快捷键名"), setting}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->field(setting);
}

Result<void> book_quick_charge(StoreSession& session, const HotKeyItem& item) {
    // Closes the connection on every return, including the one before the commit.
    const auto disconnect = qScopeGuard([] { disconnect_server(); });
    WriteOperation operation(session);
    const Booking booking{.method = PaymentMethod::cash,
                          .amount = item.price,
                          .date = QDate::currentDate(),
                          .commands = kSaleTakings,
                          .walk_in = true};
    // A refused booking returns here, before anything is committed.
    if (auto booked = bookings::add(operation, booking); !booked)
        return booked;
    add_operation_log(operation, kLogType + QStringLiteral(":") + item.name,
                      kLogType + QStringLiteral("-") + item.name, item.price, kLogType, LocalLogRow::always);
    return operation.commit();
}

Result<std::optional<HotKeyItem>> charge_quick_key_on_road(StoreSession& session, int key) {
    // Keys count from 1 and the list from 0: key 3 reads entry 2.
    const auto text = hot_key_text(session, hot_key_setting_fields().value(key - 1));
    if (!text)
        return std::unexpected(text.error());
    const std::optional<HotKeyItem> item = hot_keys::parse_entry(*text);
    // Returns before any booking, so an unbound key charges nothing.
    if (!item)
        return item;
    if (auto booked = book_quick_charge(session, *item); !booked)
        return std::unexpected(booked.error());
    return item;
}
} // namespace

namespace quick_charges {

Result<std::optional<HotKeyItem>> charge_key(StoreSession& session, int key) {
    return run_with_offline_fallback(session, [&] { return charge_quick_key_on_road(session, key); });
}

} // namespace quick_charges
