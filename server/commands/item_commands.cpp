// Item settings: vouchers and item deletion.
#include "server/command_table.h"
#include "server/commands/commands.h"

void register_item_commands(CommandTable&) {}
