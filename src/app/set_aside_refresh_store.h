#pragma once
// An offline operation the server refused and a manager set aside left the desk's local rows as if it
// had happened. The rows it touched are read again from the server: its cards, its lockers, its day
// lines and its goods' stock.
#include "core/result.h"
#include "data/store_session.h"

#include <QStringList>

// The local rows the operation's requests touched, as the server holds them now (online only): a card
// (95), the store's lockers (84), a day line (130) or a goods row (182) the server does not have is
// taken out of the local table too.
Result<void> refresh_rows_of_set_aside(StoreSession& session, const QStringList& requests);
