// Members and cards: card types, staff names, the card number check and the receipt settings.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
const QString kCardNumber = QStringLiteral("卡号");
const QString kCardTypeName = QStringLiteral("卡种名称");
const QString kLogoEntry = QStringLiteral("备用1");
const QString kPaperWidth = QStringLiteral("备用3");
const QString kReadFailed = QStringLiteral("读取失败");
const QString kWriteFailed = QStringLiteral("设置写入失败");

const TableDefinition& table(const QString& name) { return *find_table(name); }

CommandResult rows_or_refusal(const std::optional<RecordSet>& rows) {
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailed);
}

// A, S, A, S: the store's card types (the rows of 项目设置表 that name one).
CommandResult card_types(CommandContext& context) {
    const QStringList fields{kCardTypeName,         QStringLiteral("卡种价格"),     QStringLiteral("卡种包含项目"),
                             QStringLiteral("卡种场内折扣"), QStringLiteral("卡种使用期限"), QStringLiteral("卡种活动折扣"),
                             QStringLiteral("卡类型")};
    const auto rows = context.storage.select_rows(table(table_names::item_settings), fields, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailed);
    QList<QStringList> types;
    for (const QStringList& row : rows->rows())
        if (!row[0].isEmpty())
            types << row;
    return CommandResult::rows(RecordSet(fields, types));
}

// A, S, A, S: the names of the store's staff, nothing else of their rows.
CommandResult staff_names(CommandContext& context) {
    return rows_or_refusal(
        context.storage.select_rows(table(table_names::staff), {QStringLiteral("姓名")}, store_of(context)));
}

// A, S, A, S, card number: 卡号 is empty when no member of the store has it.
CommandResult card_number_taken(CommandContext& context) {
    const auto rows = context.storage.select_rows(table(table_names::members), {kCardNumber},
                                                  QList<FieldValue>{{kCardNumber, context.fields[4]}} + store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailed);
    return CommandResult::rows(single_row({kCardNumber}, {rows->field_of(0, kCardNumber)}));
}

// Writes the texts into the store's settings row, making the row when there is none.
CommandResult set_store_settings(CommandContext& context, const QList<FieldValue>& values) {
    return set_store_row(context, table(table_names::system_settings), values) ? CommandResult()
                                                                               : CommandResult::refused(kWriteFailed);
}

// A, S, "", paper width, A, S: the logo entry emptied and the paper width set.
CommandResult clear_logo_entry(CommandContext& context) {
    if (!names_own_store(context, 4))
        return CommandResult::refused(kWrongStoreMessage);
    return set_store_settings(context, {{kLogoEntry, QString()}, {kPaperWidth, context.fields[3]}});
}

// A, S, "", paper width, A, S
CommandResult paper_width(CommandContext& context) {
    if (!names_own_store(context, 4))
        return CommandResult::refused(kWrongStoreMessage);
    return set_store_settings(context, {{kPaperWidth, context.fields[3]}});
}
} // namespace

void register_member_commands(CommandTable& table) {
    table.add(4, {4, Access::Session, false, card_types});
    table.add(77, {4, Access::Session, false, staff_names});
    table.add(205, {5, Access::Session, false, card_number_taken});
    table.add(247, {6, Access::Session, true, clear_logo_entry});
    table.add(248, {6, Access::Session, true, paper_width});
    register_booking_commands(table);
}
