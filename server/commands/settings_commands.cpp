// System parameters and hot keys.
#include "server/command_table.h"
#include "server/commands/commands.h"

void register_settings_commands(CommandTable&) {}
