#pragma once
// Each subject's module adds its command handlers to the table.
#include "server/command_context.h"

void register_staff_commands(HandlerTable& table);    // sessions and staff
void register_settings_commands(HandlerTable& table);
void register_member_commands(HandlerTable& table);   // members and cards
void register_booking_commands(HandlerTable& table);  // bookings and takings
void register_message_commands(HandlerTable& table);
void register_log_commands(HandlerTable& table);
void register_item_commands(HandlerTable& table);
void register_card_commands(HandlerTable& table);    // card types and package tickets
void register_report_commands(HandlerTable& table);   // takings and merchant reports
void register_group_buy_commands(HandlerTable& table);  // group-buy codes
void register_locker_commands(HandlerTable& table);
void register_settlement_commands(HandlerTable& table);
void register_member_export_commands(HandlerTable& table);
void register_online_purchase_commands(HandlerTable& table); // online purchases, payment details, WeChat
void register_goods_commands(HandlerTable& table);
void register_card_replacement_commands(HandlerTable& table); // a lost card's new number

// The end of a request's commands: its consumption lines written with the cards as the transaction
// leaves them, and a member sale's points held against the total it booked.
CommandResult finish_batch(Storage& storage, BatchState& batch);
