#include "sms/network_time_store.h"

#include "core/sms_rules.h"
#include "data/server_link.h"

namespace network_time {

namespace {
int out_of_hours_flag = 0;
}

void fetch(StoreSession& session) {
    out_of_hours_flag = 0;
    const auto reply = query_once(session, command::server_hour);
    // A text that is no number is hour 0, out of hours like no answer at all.
    const int hour = reply ? reply->field(QStringLiteral("小时")).toInt() : 0;
    out_of_hours_flag = within_sending_hours(hour) ? 0 : 1;
}

bool out_of_hours() { return out_of_hours_flag != 0; }

} // namespace network_time
