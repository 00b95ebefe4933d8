#pragma once
// An offline operation the server refused and a manager set aside left the desk's local rows as if it
// had happened. The rows it touched are read again from the server: its cards, its lockers, its day
// lines and its goods' stock.
#include "core/result.h"
#include "data/store_session.h"

#include <QStringList>

namespace set_aside_refresh {

// The local rows the operation's requests touched, as the server holds them now (online only): a card
// (checkout_card), the store's lockers (long_term_lockers), a day line (day_accounts) or a goods row
// (checkout_goods) the server does not have is taken out of the local table too.
Result<void> refresh_rows(StoreSession& session, const QStringList& requests);

} // namespace set_aside_refresh
