/*
 * Counts the store's members, offline by walking the local table and online by taking the size of
 * the server's record set.
 */
#include "members/member_count.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"

namespace {
int local_member_count() {
    LocalTable members;
    // A local table that cannot be opened counts as 0, not as -1.
    if (!members.open(local_table_path(table_names::members), table_password()))
        return 0;
    int count = 0;
    for (bool more = members.go_to(1); more; more = members.skip())
        if (is_store_record(members))
            ++count;
    return count;
}
} // namespace

int member_count() {
    if (runtime().offline_mode)
        return local_member_count();
    if (!connect_server())
        return -1;
    const auto members = request_record_set(build_request_text(63, identity_fields()));
    // Disconnecting before the result is looked at covers a failed request too, which then yields
    // -1.
    disconnect_server();
    return members ? members->record_count() : -1;
}
