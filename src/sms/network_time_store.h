#pragma once
// The sending-hours flag, set from the store server's clock (server_hour) before a message is sent or a
// reminder text is saved; the front desk's own clock is not asked.
#include "data/store_session.h"

namespace network_time {

// Sets the out-of-hours flag: 1 outside 9 to 15 o'clock on the server's clock, and when the server
// gives no hour.
void fetch(StoreSession& session);
bool out_of_hours();

} // namespace network_time
