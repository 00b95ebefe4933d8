/*
 * Reads the consumption lines of one card from the server or from the local table, depending on
 * session.offline. Both ways return rows in the order of kConsumptionFields, and a failed read
 * comes back as the error.
 */
#include "reports/consumption_store.h"

#include "data/local_rows.h"
#include "data/server_link.h"

namespace {
Result<QList<QStringList>> server_records(StoreSession& session, const QString& card_number) {
    // The server table is named by account, store and table name joined together, which limits the
    // reply to this store.
    const auto reply = query_once(
        session, command::consumption_records,
        {{QStringLiteral("明细表"), session.account + session.store + table_names::member_consumption},
         {consumption_columns::card_number, card_number}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->rows_of_fields(kConsumptionFields);
}
} // namespace

namespace consumption {

Result<QList<QStringList>> records(StoreSession& session, const QString& card_number) {
    if (!session.offline)
        return server_records(session, card_number);
    // The local read gets the same limits through its filter: this store's rows with this card
    // number.
    return read_local_rows_by_index(table_names::member_consumption, kConsumptionFields,
                                    store_filter(session, {{consumption_columns::card_number, card_number}}));
}

} // namespace consumption
