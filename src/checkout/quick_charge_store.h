#pragma once
// The quick-charge keys F1 to F8: the item bound to a key and its sale, one cash sale to a walk-in
// customer booked on today's account line with its log line.
#include "core/result.h"
#include "data/store_session.h"
#include "sales/hot_key_store.h"

#include <optional>

namespace quick_charges {

// The item bound to key 1–8 (online the server's setting of that key, hot_key_setting, offline the local
// mirror of the hot-key row), booked as one operation: today's line (create_day_line when it is missing), its
// cash takings (sale_takings_cash), the walk-in takings (walk_in_takings) and the log line "非会员消费:" + name
// (add_log_line); once applied or queued, the local day line is raised and the local log row "非会员消费-" + name
// added, online too. nullopt when the key binds no item. On a failure nothing was booked.
Result<std::optional<HotKeyItem>> charge_key(StoreSession& session, int key);

} // namespace quick_charges
