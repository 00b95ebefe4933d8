// Partner merchants' settlements (商家信息表): the store's merchant names, a merchant's amounts of a
// day and a new settlement row.
#include "server/modules/modules.h"

#include "core/number_text.h"

namespace {
const QString kDay = QStringLiteral("日期");
const QString kMerchant = QStringLiteral("商家名称");
const QString kTicket = QStringLiteral("票据号");
const QString kAmount = QStringLiteral("金额");
const QString kMethod = QStringLiteral("收银方式");

const TableDefinition& merchants() { return shop_table(table_names::merchants); }

// The distinct names, first seen first.
CommandResult settlement_merchants(CommandContext& context) {
    const auto rows = context.storage.select_rows(merchants(), {kMerchant}, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> names;
    for (const QStringList& row : rows->rows())
        if (!row[0].isEmpty() && !names.contains(row))
            names << row;
    return CommandResult::rows(RecordSet({kMerchant}, names));
}

CommandResult merchant_day_amounts(CommandContext& context) {
    const QList<FieldValue> where =
        QList<FieldValue>{{kDay, context.field(kDay)}, {kMerchant, context.field(kMerchant)}} + store_of(context);
    const auto rows = context.storage.select_rows(merchants(), {kAmount}, where);
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

CommandResult add_settlement(CommandContext& context) {
    if (context.field(kMerchant).isEmpty())
        return CommandResult::refused(QStringLiteral("请选择商家，如果没有请直接填写！"));
    if (context.field(kTicket).isEmpty())
        return CommandResult::refused(QStringLiteral("票据号不能为空！"));
    const QString amount = context.field(kAmount);
    if (!is_number_text(amount) || text_to_number(amount) <= 0)
        return CommandResult::refused(QStringLiteral("金额填写错误！"));
    QList<FieldValue> row;
    for (const QString& field : {kDay, kMerchant, kTicket, kAmount, kMethod})
        row.append({field, context.field(field)});
    return insert_store_row(context, merchants(), row) ? CommandResult{} : CommandResult::refused(kWriteFailedMessage);
}
} // namespace

void register_settlement_commands(HandlerTable& table) {
    table.insert(command::settlement_merchants, settlement_merchants);
    table.insert(command::merchant_day_amounts, merchant_day_amounts);
    table.insert(command::add_settlement, add_settlement);
}
