// Members and cards: card types, staff names, the card number check and the receipt settings.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
const QString kCardNumber = QStringLiteral("卡号");
const QString kCardTypeName = QStringLiteral("卡种名称");
const QString kLogoEntry = QStringLiteral("备用1");
const QString kPaperWidth = QStringLiteral("备用3");

CommandResult rows_or_refusal(const std::optional<RecordSet>& rows) {
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// A, S, A, S: the store's card types (the rows of 项目设置表 that name one).
CommandResult card_types(CommandContext& context) {
    const QStringList fields{kCardTypeName,         QStringLiteral("卡种价格"),     QStringLiteral("卡种包含项目"),
                             QStringLiteral("卡种场内折扣"), QStringLiteral("卡种使用期限"), QStringLiteral("卡种活动折扣"),
                             QStringLiteral("卡类型")};
    return named_store_rows(context, shop_table(table_names::item_settings), fields);
}

// A, S, A, S: the names of the store's staff, nothing else of their rows.
CommandResult staff_names(CommandContext& context) {
    return rows_or_refusal(
        context.storage.select_rows(shop_table(table_names::staff), {QStringLiteral("姓名")}, store_of(context)));
}

// A, S, A, S, card number: 卡号 is empty when no member of the store has it.
CommandResult card_number_taken(CommandContext& context) {
    const QString& card_number = context.fields[4];
    const std::optional<bool> taken = card_number_in_use(context, card_number);
    if (!taken)
        return CommandResult::refused(kReadFailedMessage);
    return CommandResult::rows(single_row({kCardNumber}, {*taken ? card_number : QString()}));
}

// A, S, "", paper width, A, S: the logo entry emptied and the paper width set.
CommandResult clear_logo_entry(CommandContext& context) {
    return set_store_row(context, shop_table(table_names::system_settings),
                         {{kLogoEntry, QString()}, {kPaperWidth, context.fields[3]}});
}

// A, S, "", paper width, A, S
CommandResult paper_width(CommandContext& context) {
    return set_store_row(context, shop_table(table_names::system_settings), {{kPaperWidth, context.fields[3]}});
}
} // namespace

std::optional<bool> card_number_in_use(CommandContext& context, const QString& card_number) {
    const auto rows = context.storage.select_rows(shop_table(table_names::members), {kCardNumber},
                                                  QList<FieldValue>{{kCardNumber, card_number}} + store_of(context));
    if (!rows)
        return std::nullopt;
    return rows->record_count() > 0;
}

void register_member_commands(CommandTable& table) {
    table.add(4, {4, Access::Session, false, card_types});
    table.add(77, {4, Access::Session, false, staff_names});
    table.add(205, {5, Access::Session, false, card_number_taken});
    table.add(247, {6, Access::Session, true, clear_logo_entry, 4});
    table.add(248, {6, Access::Session, true, paper_width, 4});
}
