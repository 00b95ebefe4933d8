#pragma once
// What start-up reads before anyone logs in: the local files made ready, and the store's identity kept
// in record 1 of boss.edb (用户名 the store account, 门店名 the store name).
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

namespace startup {

// Creates the data folder, the member-photo folder and every missing local table file.
Result<void> prepare_local_files();
// Reads the store identity into the session's account and store.
Result<void> read_store_identity(StoreSession& session);
// Writes the store identity into record 1 of boss.edb (the set-up of a new front desk).
Result<void> write_store_identity(const QString& account, const QString& store);

} // namespace startup
