#pragma once
class CommandTable;

void register_log_commands(CommandTable& table);
void register_session_commands(CommandTable& table);
void register_settings_commands(CommandTable& table);
void register_item_commands(CommandTable& table);
void register_member_commands(CommandTable& table);
void register_booking_commands(CommandTable& table); // called by register_member_commands
void register_member_list_commands(CommandTable& table);
