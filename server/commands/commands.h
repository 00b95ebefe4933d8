#pragma once
#include <QString>
#include <optional>

class CommandTable;
struct CommandContext;

void register_log_commands(CommandTable& table);
void register_session_commands(CommandTable& table);
void register_settings_commands(CommandTable& table);
void register_item_commands(CommandTable& table);
void register_member_commands(CommandTable& table);
void register_booking_commands(CommandTable& table);
void register_member_list_commands(CommandTable& table);

// Whether a member of the request's store has the card number; nullopt when it cannot be read.
std::optional<bool> card_number_in_use(CommandContext& context, const QString& card_number);
