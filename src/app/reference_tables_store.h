#pragma once
// The local copies of the store's reference tables, refreshed from the server at each online login, so
// that offline the desk offers what it offered online at the last login: card types, service items,
// package tickets and vouchers (项目设置表), goods, staff, lockers, hot keys and the display settings.
#include "core/result.h"
#include "data/store_session.h"

namespace reference_tables {

// After an online login (the operator's own local staff row kept already). Each table's rows of the
// store are replaced whole or not at all. Staff rows keep the password hashes the desk holds for
// offline logins; staff it has none for get no password here (the server's are never read), so they
// log in offline only once they have logged in online on this desk. A failure names its table; the
// tables refreshed before it stay refreshed.
Result<void> refresh(StoreSession& session);

} // namespace reference_tables
