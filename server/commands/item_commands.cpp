// Item settings: vouchers and item deletion.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
const QString kItemName = QStringLiteral("项目名称");
const QString kVoucherName = QStringLiteral("代金券名称");
const QString kVoucherAmount = QStringLiteral("代金券金额");

// A, S, A, S: the store's voucher rows (the item rows leave the voucher name empty).
CommandResult vouchers(CommandContext& context) {
    return named_store_rows(context, shop_table(table_names::item_settings), {kVoucherName, kVoucherAmount});
}

// A, S, voucher name, amount, A, S
CommandResult add_voucher(CommandContext& context) {
    const QStringList& f = context.fields;
    if (f[2].isEmpty())
        return CommandResult::refused(QStringLiteral("代金券名称不能为空"));
    const QList<FieldValue> voucher{{kVoucherName, f[2]}, {kVoucherAmount, f[3]}};
    if (!insert_store_row(context, shop_table(table_names::item_settings), voucher))
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

// A, S, A, S, item name. An empty name would match the voucher rows, so it deletes nothing.
CommandResult delete_item(CommandContext& context) {
    const QString& name = context.fields[4];
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("项目名称不能为空"));
    const QList<FieldValue> item = QList<FieldValue>{{kItemName, name}} + store_of(context);
    if (context.storage.delete_rows(shop_table(table_names::item_settings), item) < 0)
        return CommandResult::refused(QStringLiteral("删除失败"));
    return {};
}
} // namespace

void register_item_commands(CommandTable& table) {
    table.add(140, {4, Access::Session, false, vouchers});
    table.add(141, {6, Access::ManagerApproved, true, add_voucher, 4});
    table.add(123, {5, Access::ManagerApproved, true, delete_item, 2});
}
