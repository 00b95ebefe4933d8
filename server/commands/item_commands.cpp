// Item settings: vouchers and item deletion.
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/storage.h"

namespace {
const QString kItemName = QStringLiteral("项目名称");
const QString kVoucherName = QStringLiteral("代金券名称");
const QString kVoucherAmount = QStringLiteral("代金券金额");

const TableDefinition& item_table() { return *find_table(table_names::item_settings); }


// A, S, A, S: the store's voucher rows (the item rows leave the voucher name empty).
CommandResult vouchers(CommandContext& context) {
    const QStringList fields{kVoucherName, kVoucherAmount};
    const auto rows = context.storage.select_rows(item_table(), fields, store_of(context));
    if (!rows)
        return CommandResult::refused(QStringLiteral("读取失败"));
    QList<QStringList> voucher_rows;
    for (const QStringList& row : rows->rows())
        if (!row[0].isEmpty())
            voucher_rows << row;
    return CommandResult::rows(RecordSet(fields, voucher_rows));
}

// A, S, voucher name, amount, A, S
CommandResult add_voucher(CommandContext& context) {
    const QStringList& f = context.fields;
    if (!names_own_store(context, 4))
        return CommandResult::refused(kWrongStoreMessage);
    if (f[2].isEmpty())
        return CommandResult::refused(QStringLiteral("代金券名称不能为空"));
    const QStringList& names = item_table().fields;
    QStringList row(names.size());
    row[names.indexOf(kVoucherName)] = f[2];
    row[names.indexOf(kVoucherAmount)] = f[3];
    row[names.indexOf(kAccountField)] = context.account;
    row[names.indexOf(kStoreField)] = context.store;
    if (!context.storage.insert_row(item_table(), row))
        return CommandResult::refused(QStringLiteral("写入失败"));
    return {};
}

// A, S, A, S, item name. An empty name would match the voucher rows, so it deletes nothing.
CommandResult delete_item(CommandContext& context) {
    const QString& name = context.fields[4];
    if (!names_own_store(context, 2))
        return CommandResult::refused(kWrongStoreMessage);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("项目名称不能为空"));
    if (context.storage.delete_rows(item_table(), QList<FieldValue>{{kItemName, name}} + store_of(context)) < 0)
        return CommandResult::refused(QStringLiteral("删除失败"));
    return {};
}
} // namespace

void register_item_commands(CommandTable& table) {
    table.add(140, {4, Access::Session, false, vouchers});
    table.add(141, {6, Access::ManagerApproved, true, add_voucher});
    table.add(123, {5, Access::ManagerApproved, true, delete_item});
}
