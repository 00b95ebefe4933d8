// Partner merchants' settlements (商家信息表): the store's merchant names, a merchant's amounts of a
// day and a new settlement row.
#include "server/modules/modules.h"

#include "core/number_text.h"
#include "server/storage.h"

namespace {

const TableDefinition& merchants() { return shop_table(table_names::merchants); }

// The distinct names, first seen first.
CommandResult settlement_merchants(CommandContext& context) {
    // The read is limited to the requesting store and fetches the whole name column; repeats fall
    // away in the loop below.
    const auto rows =
        context.storage.select_rows(merchants(), {merchant_columns::merchant}, store_of(context));
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QList<QStringList> names;
    // A row holds one cell, so comparing whole rows compares names: 甲, empty, 乙, 甲 gives 甲, 乙.
    // Searching the list keeps the order of first appearance, which a hash set would lose.
    for (const QStringList& row : rows->rows())
        if (!row[0].isEmpty() && !names.contains(row))
            names << row;
    return CommandResult::rows(RecordSet({merchant_columns::merchant}, names));
}

// The amounts come back as separate rows, not summed. A day without settlements gives an empty
// set; a refusal means only that the read failed.
CommandResult merchant_day_amounts(CommandContext& context) {
    const QList<FieldValue> where =
        QList<FieldValue>{{merchant_columns::date, context.field(merchant_columns::date)},
                          {merchant_columns::merchant, context.field(merchant_columns::merchant)}}
        + store_of(context);
    const auto rows = context.storage.select_rows(merchants(), {merchant_columns::amount}, where);
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

CommandResult add_settlement(CommandContext& context) {
    if (context.field(merchant_columns::merchant).isEmpty())
        return CommandResult::refused(QStringLiteral("请选择商家，如果没有请直接填写！"));
    if (context.field(merchant_columns::ticket).isEmpty())
        return CommandResult::refused(QStringLiteral("票据号不能为空！"));
    const QString amount = context.field(merchant_columns::amount);
    // The text is tested before it is converted, so words never reach the comparison. "0" and "-5"
    // are refused too, since a settlement has to be above zero.
    if (!is_number_text(amount) || text_to_number(amount) <= 0)
        return CommandResult::refused(QStringLiteral("金额填写错误！"));
    // Copying by this fixed list keeps other request fields out of the row. delete_settlement
    // matches on the same five columns, so a column added to one list needs a look at the other.
    QList<FieldValue> row;
    for (const QString& field : {merchant_columns::date, merchant_columns::merchant, merchant_columns::ticket,
                                 merchant_columns::amount, merchant_columns::method})
        row.append({field, context.field(field)});
    return insert_store_row(context, merchants(), row) ? CommandResult{} : CommandResult::refused(kWriteFailedMessage);
}

// One settlement record of the store, the first of those alike; the takings it booked stay.
CommandResult delete_settlement(CommandContext& context) {
    QStringList conditions;
    QVariantList binds;
    for (const QString& field : {merchant_columns::date, merchant_columns::merchant, merchant_columns::ticket,
                                 merchant_columns::amount, merchant_columns::method}) {
        conditions << quoted_name(field) + QStringLiteral(" = ?");
        binds << context.field(field);
    }
    // Values bind by position: the five conditions first, then account and store, in the order of
    // the ? marks in the statement.
    binds << context.account << context.store;
    const QString table = quoted_name(table_names::merchants);
    // With two identical rows under _id 4 and 9, MIN picks 4 and 9 stays. When nothing matches,
    // MIN gives NULL, which equals no _id, so the count is 0 and not an error.
    const int deleted = context.storage.execute_counted(
        QStringLiteral("DELETE FROM %1 WHERE _id = (SELECT MIN(_id) FROM %1 WHERE %2 AND %3 = ? AND %4 = ?)")
            .arg(table, conditions.join(QStringLiteral(" AND ")), quoted_name(kAccountField), quoted_name(kStoreField)),
        binds);
    if (deleted < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return deleted == 0 ? CommandResult::refused(QStringLiteral("未找到该结算记录！")) : CommandResult{};
}
} // namespace

// The handlers are local to this file, so this table is how other code reaches them.
void register_settlement_commands(HandlerTable& table) {
    table.insert(command::settlement_merchants, settlement_merchants);
    table.insert(command::merchant_day_amounts, merchant_day_amounts);
    table.insert(command::add_settlement, add_settlement);
    table.insert(command::delete_settlement, delete_settlement);
}
