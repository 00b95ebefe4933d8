// The store's member list.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
// A, S, A, S: every member record of the store.
CommandResult member_list(CommandContext& context) {
    const auto rows = context.storage.select_rows(shop_table(table_names::members), {}, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(*rows);
}
} // namespace

void register_member_list_commands(CommandTable& table) { table.add(63, {4, Access::Session, false, member_list}); }
