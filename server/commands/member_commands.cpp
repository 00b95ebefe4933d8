// Members and cards.
#include "server/command_table.h"
#include "server/commands/commands.h"

void register_member_commands(CommandTable&) {}
