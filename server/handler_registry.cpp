#include "server/handler_registry.h"

#include "server/modules/modules.h"

#include <QSet>

const HandlerTable& command_handlers() {
    static const HandlerTable table = [] {
        HandlerTable built;
        register_staff_commands(built);
        register_settings_commands(built);
        register_member_commands(built);
        register_booking_commands(built);
        register_message_commands(built);
        register_log_commands(built);
        register_item_commands(built);
        register_card_commands(built);
        register_report_commands(built);
        register_group_buy_commands(built);
        register_locker_commands(built);
        register_settlement_commands(built);
        register_member_export_commands(built);
        register_online_purchase_commands(built);
        register_goods_commands(built);
        register_card_replacement_commands(built);
        for (const int number : built.keys())
            if (!find_command(number))
                qFatal("command %d has a handler but no catalogue entry", number);
        return built;
    }();
    return table;
}

bool works_on_passwords(int number) {
    static const QSet<int> commands{command::login,           command::manager_check,        command::manager_account,
                                    command::manager_post,    command::manager_password_match, command::register_staff,
                                    command::add_staff,       command::modify_staff,         command::check_card_password,
                                    command::change_card_password};
    return commands.contains(number);
}
