#pragma once
class CommandTable;

void register_log_commands(CommandTable& table);
void register_session_commands(CommandTable& table);
void register_settings_commands(CommandTable& table);
void register_item_commands(CommandTable& table);
void register_member_commands(CommandTable& table);
