// Item settings (项目设置表): vouchers and item deletion.
#include "server/modules/modules.h"

namespace {
const QString kItemName = QStringLiteral("项目名称");
const QString kVoucherName = QStringLiteral("代金券名称");
const QString kVoucherAmount = QStringLiteral("代金券金额");

const TableDefinition& item_settings() { return shop_table(table_names::item_settings); }

// The store's voucher rows (the item rows leave the voucher name empty).
CommandResult vouchers(CommandContext& context) {
    return named_store_rows(context, item_settings(), {kVoucherName, kVoucherAmount});
}

CommandResult add_voucher(CommandContext& context) {
    const QString name = context.field(kVoucherName);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("代金券名称不能为空"));
    const QList<FieldValue> voucher{{kVoucherName, name}, {kVoucherAmount, context.field(kVoucherAmount)}};
    if (!insert_store_row(context, item_settings(), voucher))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// The store's vouchers of that name and amount; an empty name would match the rows of other kinds.
CommandResult delete_voucher(CommandContext& context) {
    const QString name = context.field(kVoucherName);
    const QString gone = QStringLiteral("未找到该代金券，可能已经删除了！");
    if (name.isEmpty())
        return CommandResult::refused(gone);
    const QList<FieldValue> voucher{{kVoucherName, name}, {kVoucherAmount, context.field(kVoucherAmount)}};
    const int deleted = context.storage.delete_rows(item_settings(), voucher + store_of(context));
    if (deleted < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return deleted > 0 ? CommandResult{} : CommandResult::refused(gone);
}

// An empty name would match the voucher rows, so it deletes nothing.
CommandResult delete_item(CommandContext& context) {
    const QString name = context.field(kItemName);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("项目名称不能为空"));
    if (context.storage.delete_rows(item_settings(), QList<FieldValue>{{kItemName, name}} + store_of(context)) < 0)
        return CommandResult::refused(QStringLiteral("删除失败"));
    return {};
}
} // namespace

void register_item_commands(HandlerTable& table) {
    table.insert(command::vouchers, vouchers);
    table.insert(command::add_voucher, add_voucher);
    table.insert(command::delete_voucher, delete_voucher);
    table.insert(command::delete_item, delete_item);
}
