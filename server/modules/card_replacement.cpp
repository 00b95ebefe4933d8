// A lost card replaced: the member row, its consumption lines and its renewal and online-purchase
// records move from the old card number to the new one, within the store. The front desk sends
// replace_card, replace_card_consumption and replace_card_records in one batch, so they are applied
// together or not at all.
#include "server/modules/modules.h"
#include "server/storage.h"

#include <optional>

namespace {
const QString kNewCard = QStringLiteral("新卡号");
const QString kOldCard = QStringLiteral("原卡号");
const QString kNewCardTaken = QStringLiteral("新卡号重复使用，请修改！");

// The refusal when a card number is missing (an empty old number would renumber every row without one).
std::optional<CommandResult> missing_card(CommandContext& context) {
    if (context.field(kOldCard).isEmpty())
        return CommandResult::refused(QStringLiteral("补卡原卡号不能为空！"));
    if (context.field(kNewCard).isEmpty())
        return CommandResult::refused(QStringLiteral("补卡新会员卡号不能为空！"));
    return std::nullopt;
}

// The store's rows whose card number field holds the old number get the new one: how many, -1 on failure.
int renumber(CommandContext& context, const QString& table, const QString& field) {
    const QList<FieldValue> where = QList<FieldValue>{{field, context.field(kOldCard)}} + store_of(context);
    return context.storage.update_rows(shop_table(table), {{field, context.field(kNewCard)}}, where);
}

// The unique index on the store's card numbers refuses a number another desk took meanwhile.
CommandResult replace_card(CommandContext& context) {
    if (const auto refused = missing_card(context))
        return *refused;
    const auto taken = context.storage.select_rows(
        shop_table(table_names::members), {member_columns::card_number},
        QList<FieldValue>{{member_columns::card_number, context.field(kNewCard)}} + store_of(context));
    if (!taken)
        return CommandResult::refused(kReadFailedMessage);
    if (taken->record_count() > 0)
        return CommandResult::refused(kNewCardTaken);
    const int moved = renumber(context, table_names::members, member_columns::card_number);
    if (moved < 0)
        return CommandResult::refused(unique_violation(context.storage.last_error()) ? kNewCardTaken
                                                                                     : kWriteFailedMessage);
    if (moved == 0)
        return CommandResult::refused(QStringLiteral("您输入的原卡号不存在！"));
    return {};
}

CommandResult replace_card_consumption(CommandContext& context) {
    if (!context.names_store_table(QStringLiteral("明细表"), table_names::member_consumption))
        return CommandResult::refused(QStringLiteral("明细表名与门店不符"));
    if (const auto refused = missing_card(context))
        return *refused;
    return renumber(context, table_names::member_consumption, consumption_columns::card_number) >= 0
               ? CommandResult{}
               : CommandResult::refused(kWriteFailedMessage);
}

CommandResult replace_card_records(CommandContext& context) {
    if (const auto refused = missing_card(context))
        return *refused;
    const bool moved =
        renumber(context, table_names::renewals, renewal_columns::card_number) >= 0
        && renumber(context, table_names::online_purchases, online_purchase_columns::card_number) >= 0;
    return moved ? CommandResult{} : CommandResult::refused(kWriteFailedMessage);
}
} // namespace

void register_card_replacement_commands(HandlerTable& table) {
    table.insert(command::replace_card, replace_card);
    table.insert(command::replace_card_consumption, replace_card_consumption);
    table.insert(command::replace_card_records, replace_card_records);
}
