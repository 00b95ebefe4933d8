#pragma once
// The handler of every command the server serves.
#include "server/command_context.h"

// Built once; a handler whose number has no catalogue entry stops the program at the first call.
const HandlerTable& command_handlers();

// The commands whose handlers check or hash a password (through CommandContext::passwords).
bool works_on_passwords(int command);
