// Item settings (项目设置表): the service items, vouchers and item deletion.
#include "core/name_rules.h"
#include "core/number_text.h"
#include "server/modules/modules.h"

namespace {
const QString kOldItemName = QStringLiteral("原项目名称");

const TableDefinition& item_settings() { return shop_table(table_names::item_settings); }

// The store's service items in the order they were made (the other rows leave the item name empty).
CommandResult service_items(CommandContext& context) {
    return named_store_rows(context, item_settings(),
                            {item_columns::item_name, item_columns::item_price, item_columns::item_discount});
}

// The store's rows of that item name; nullopt when the read fails.
std::optional<int> items_named(CommandContext& context, const QString& name) {
    const QList<FieldValue> named = QList<FieldValue>{{item_columns::item_name, name}} + store_of(context);
    const auto rows = context.storage.select_rows(item_settings(), {item_columns::item_name}, named);
    return rows ? std::optional(rows->record_count()) : std::nullopt;
}

// The name, price and discount of the request; a refusal when one of them would not do.
std::optional<CommandResult> item_refusal(CommandContext& context) {
    const QString name = context.field(item_columns::item_name);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("项目名称不能为空"));
    if (const QString refusal = item_name_refusal(name); !refusal.isEmpty())
        return CommandResult::refused(refusal);
    const auto discount = number_from_text(context.field(item_columns::item_discount));
    if (!discount || *discount < 0 || *discount > 10)
        return CommandResult::refused(QStringLiteral("项目折扣输入错误！不打折请输入10"));
    return std::nullopt;
}

QList<FieldValue> item_values(const CommandContext& context) {
    return {{item_columns::item_name, context.field(item_columns::item_name)},
            {item_columns::item_price, context.field(item_columns::item_price)},
            {item_columns::item_discount, context.field(item_columns::item_discount)}};
}

const CommandResult kDuplicateName = CommandResult::refused(QStringLiteral("项目名称设置重复！"));

CommandResult add_item(CommandContext& context) {
    if (auto refused = item_refusal(context))
        return *refused;
    const auto same_name = items_named(context, context.field(item_columns::item_name));
    if (!same_name)
        return CommandResult::refused(kReadFailedMessage);
    if (*same_name > 0)
        return kDuplicateName;
    // Another desk's item of the name can land between the check and the insert.
    switch (insert_store_row_if_absent(context, item_settings(), item_values(context))) {
    case 1: return {};
    case 0: return kDuplicateName;
    default: return CommandResult::refused(kWriteFailedMessage);
    }
}

// The item found by its old name gets the new name, price and discount; the new name may be the old.
CommandResult change_item(CommandContext& context) {
    if (auto refused = item_refusal(context))
        return *refused;
    const QString old_name = context.field(kOldItemName), name = context.field(item_columns::item_name);
    const auto old_rows = old_name.isEmpty() ? std::optional(0) : items_named(context, old_name);
    const auto same_name = items_named(context, name);
    if (!old_rows || !same_name)
        return CommandResult::refused(kReadFailedMessage);
    if (*old_rows == 0)
        return CommandResult::refused(QStringLiteral("要修改的项目不存在！"));
    if (name != old_name && *same_name > 0)
        return kDuplicateName;
    const QList<FieldValue> old_item =
        QList<FieldValue>{{item_columns::item_name, old_name}} + store_of(context);
    if (context.storage.update_rows(item_settings(), item_values(context), old_item) < 1)
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The store's voucher rows (the item rows leave the voucher name empty).
CommandResult vouchers(CommandContext& context) {
    return named_store_rows(context, item_settings(),
                            {item_columns::voucher_name, item_columns::voucher_amount});
}

CommandResult add_voucher(CommandContext& context) {
    const QString name = context.field(item_columns::voucher_name);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("代金券名称不能为空"));
    const QList<FieldValue> voucher{
        {item_columns::voucher_name, name},
        {item_columns::voucher_amount, context.field(item_columns::voucher_amount)}};
    if (!insert_store_row(context, item_settings(), voucher))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// One of the store's vouchers of that name and amount; an empty name would match the rows of other kinds.
CommandResult delete_voucher(CommandContext& context) {
    const QString name = context.field(item_columns::voucher_name);
    const QString gone = QStringLiteral("未找到该代金券，可能已经删除了！");
    if (name.isEmpty())
        return CommandResult::refused(gone);
    const QList<FieldValue> voucher{
        {item_columns::voucher_name, name},
        {item_columns::voucher_amount, context.field(item_columns::voucher_amount)}};
    const int deleted = context.storage.delete_first_row(item_settings(), voucher + store_of(context));
    if (deleted < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return deleted > 0 ? CommandResult{} : CommandResult::refused(gone);
}

// The store's package tickets as the cashier lists them.
CommandResult cashier_tickets(CommandContext& context) {
    return named_store_rows(context, item_settings(),
                            {item_columns::ticket_name, item_columns::ticket_amount});
}

// The contents of the store's last ticket row of that name and amount; no row when there is none.
CommandResult ticket_contents(CommandContext& context) {
    const QList<FieldValue> ticket =
        QList<FieldValue>{{item_columns::ticket_name, context.field(item_columns::ticket_name)},
                          {item_columns::ticket_amount, context.field(item_columns::ticket_amount)}}
        + store_of(context);
    const auto rows = context.storage.select_rows(item_settings(), {item_columns::ticket_items}, ticket);
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    if (rows->record_count() == 0)
        return CommandResult::rows(RecordSet({item_columns::ticket_items}, {}));
    return CommandResult::rows(
        single_row({item_columns::ticket_items},
                   {rows->field_of(rows->record_count() - 1, item_columns::ticket_items)}));
}

// The store's item of that name (one at most); an empty name would match the voucher rows.
CommandResult delete_item(CommandContext& context) {
    const QString name = context.field(item_columns::item_name);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("项目名称不能为空"));
    const int deleted = context.storage.delete_rows(
        item_settings(), QList<FieldValue>{{item_columns::item_name, name}} + store_of(context));
    if (deleted < 0)
        return CommandResult::refused(QStringLiteral("删除失败"));
    return deleted > 0 ? CommandResult{} : CommandResult::refused(QStringLiteral("该项目不存在！"));
}
} // namespace

void register_item_commands(HandlerTable& table) {
    table.insert(command::item_list, service_items);
    table.insert(command::service_items, service_items);
    table.insert(command::cashier_items, service_items);
    table.insert(command::cashier_tickets, cashier_tickets);
    table.insert(command::cashier_vouchers, vouchers);
    table.insert(command::ticket_contents, ticket_contents);
    table.insert(command::add_item, add_item);
    table.insert(command::change_item, change_item);
    table.insert(command::vouchers, vouchers);
    table.insert(command::add_voucher, add_voucher);
    table.insert(command::delete_voucher, delete_voucher);
    table.insert(command::delete_item, delete_item);
}
