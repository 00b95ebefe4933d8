// Goods (商品管理表): the store's goods and categories, entry and change, and the stock lowered by a
// sale or an outbound. A goods is known by its name within the store; a bar code names one goods.
#include "core/field_rules.h"
#include "core/name_rules.h"
#include "core/number_text.h"
#include "server/modules/modules.h"

#include <cmath>

namespace {
const QString kOldName = QStringLiteral("原商品名称");
const QString kOldStock = QStringLiteral("原商品库存");
const QString kQuantity = QStringLiteral("数量");
const QString kOffline = QStringLiteral("离线");
const QString kWithBarCode = QStringLiteral("有条码商品");
const QString kWithoutBarCode = QStringLiteral("无条码商品");
const QStringList kRecordFields{goods_columns::kind,     goods_columns::category, goods_columns::bar_code,
                                goods_columns::location, goods_columns::name,     goods_columns::price,
                                goods_columns::stock,    goods_columns::remark,   goods_columns::shelf_life};

const CommandResult kNameTaken = CommandResult::refused(QStringLiteral("商品名称重复！请修改！"));
const CommandResult kBarCodeTaken = CommandResult::refused(QStringLiteral("商品条码重复！请修改！"));
const CommandResult kUnknownGoods = CommandResult::refused(QStringLiteral("未找到该商品！"));
const CommandResult kReadFailed = CommandResult::refused(kReadFailedMessage);
const CommandResult kWriteFailed = CommandResult::refused(kWriteFailedMessage);

const TableDefinition& goods() { return shop_table(table_names::goods); }

QList<FieldValue> named(const CommandContext& context, const QString& field, const QString& value) {
    return QList<FieldValue>{{field, value}} + store_of(context);
}

// The 商品名称 of the store's goods whose `field` holds the (non-empty) value; no row when none does.
// The "<> ''" lets the bar code's partial index answer.
CommandResult goods_named_by(CommandContext& context, const QString& field) {
    const auto rows = context.storage.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ? AND %5 <> '' LIMIT 1")
            .arg(quoted_name(goods_columns::name), quoted_name(table_names::goods),
                 quoted_name(kAccountField), quoted_name(kStoreField), quoted_name(field)),
        {context.account, context.store, context.field(field)});
    return rows ? CommandResult::rows(RecordSet({goods_columns::name}, rows->rows())) : kReadFailed;
}

CommandResult goods_by_name(CommandContext& context) {
    return goods_named_by(context, goods_columns::name);
}
CommandResult goods_by_bar_code(CommandContext& context) {
    return goods_named_by(context, goods_columns::bar_code);
}

CommandResult goods_list(CommandContext& context) { return store_rows(context, goods(), kRecordFields); }

CommandResult checkout_goods(CommandContext& context) {
    return store_rows(context, goods(),
                      {goods_columns::kind, goods_columns::category, goods_columns::bar_code,
                       goods_columns::name, goods_columns::price, goods_columns::stock});
}

// The store's distinct categories in the order they were first entered.
CommandResult goods_categories(CommandContext& context) {
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %1 <> '' GROUP BY %1 ORDER BY MIN(_id)")
            .arg(quoted_name(goods_columns::category), quoted_name(table_names::goods),
                 quoted_name(kAccountField), quoted_name(kStoreField));
    const auto rows = context.storage.select(sql, {context.account, context.store});
    return rows ? CommandResult::rows(RecordSet({goods_columns::category}, rows->rows())) : kReadFailed;
}

// The request's record, the hidden one of 类目 and 条码 emptied by the kind; or why it would not do.
std::expected<QList<FieldValue>, CommandResult> requested_record(const CommandContext& context) {
    const QString kind = context.field(goods_columns::kind);
    if (kind != kWithBarCode && kind != kWithoutBarCode)
        return std::unexpected(CommandResult::refused(QStringLiteral("商品分类错误！")));
    if (context.field(goods_columns::name).isEmpty())
        return std::unexpected(CommandResult::refused(QStringLiteral("请输入商品名称！")));
    if (const QString refusal = goods_name_refusal(context.field(goods_columns::name)); !refusal.isEmpty())
        return std::unexpected(CommandResult::refused(refusal));
    if (kind == kWithBarCode && context.field(goods_columns::bar_code).isEmpty())
        return std::unexpected(CommandResult::refused(QStringLiteral("条码类商品必须输入条码！")));
    for (const QString& field : {goods_columns::price, goods_columns::stock}) {
        const auto number = number_from_text(context.field(field));
        if (!number || *number < 0)
            return std::unexpected(CommandResult::refused(field + QStringLiteral("必须是不小于0的数字！")));
    }
    QList<FieldValue> record;
    for (const QString& field : kRecordFields) {
        QString value = context.field(field);
        if ((field == goods_columns::category && kind == kWithBarCode)
            || (field == goods_columns::bar_code && kind == kWithoutBarCode))
            value.clear();
        if (!text_length_rule(value))
            return std::unexpected(CommandResult::refused(field + QStringLiteral("太长了，最多99个字节！")));
        record << FieldValue{field, value};
    }
    return record;
}

QString value_of(const QList<FieldValue>& record, const QString& field) {
    for (const FieldValue& pair : record)
        if (pair.field == field)
            return pair.value;
    return {};
}

// Rows of the store whose field holds the value, other than the goods of `own_name`; nullopt on failure.
std::optional<bool> held_by_other(CommandContext& context, const QString& field, const QString& value,
                                  const QString& own_name = {}) {
    if (value.isEmpty())
        return false;
    const auto rows =
        context.storage.select_rows(goods(), {goods_columns::name}, named(context, field, value));
    if (!rows)
        return std::nullopt;
    for (int i = 0; i < rows->record_count(); ++i)
        if (rows->field_of(i, goods_columns::name) != own_name || own_name.isEmpty())
            return true;
    return false;
}

// The unique indexes on name and bar code decide between desks entering at once: a conflicting row
// is not inserted, and the one that holds the name or the code is named.
CommandResult add_goods(CommandContext& context) {
    const auto record = requested_record(context);
    if (!record)
        return record.error();
    QStringList columns, marks;
    QVariantList binds;
    for (const FieldValue& pair : *record + store_of(context)) {
        columns << quoted_name(pair.field);
        marks << QStringLiteral("?");
        binds << pair.value;
    }
    const int inserted = context.storage.execute_counted(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
            .arg(quoted_name(table_names::goods), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        binds);
    if (inserted < 0)
        return kWriteFailed;
    if (inserted == 1)
        return {};
    const auto name_taken =
        held_by_other(context, goods_columns::name, value_of(*record, goods_columns::name));
    if (!name_taken)
        return kReadFailed;
    return *name_taken ? kNameTaken : kBarCodeTaken;
}

// The goods found by its old name takes the new record, while its stock is still the one the form
// showed, so a correction never undoes a sale made meanwhile.
CommandResult change_goods(CommandContext& context) {
    const auto record = requested_record(context);
    if (!record)
        return record.error();
    const QString old_name = context.field(kOldName);
    const auto old_rows = context.storage.select_rows_for_update(
        goods(), {goods_columns::stock}, named(context, goods_columns::name, old_name));
    if (!old_rows)
        return kReadFailed;
    if (old_name.isEmpty() || old_rows->record_count() == 0)
        return kUnknownGoods;
    const auto name_taken =
        held_by_other(context, goods_columns::name, value_of(*record, goods_columns::name), old_name);
    const auto code_taken =
        held_by_other(context, goods_columns::bar_code, value_of(*record, goods_columns::bar_code), old_name);
    if (!name_taken || !code_taken)
        return kReadFailed;
    if (*name_taken)
        return CommandResult::refused(QStringLiteral("商品名称设置重复！"));
    if (*code_taken)
        return kBarCodeTaken;
    if (old_rows->field_of(0, goods_columns::stock) != context.field(kOldStock))
        return CommandResult::refused(QStringLiteral("商品库存已变化，请刷新后再修改！"));
    return context.storage.update_rows(goods(), *record, named(context, goods_columns::name, old_name)) > 0
               ? CommandResult{}
               : kWriteFailed;
}

// Lowers the goods' stock by a whole quantity under the row lock; above the stock only when allowed.
CommandResult lower_stock(CommandContext& context, bool may_go_below_zero) {
    const QString name = context.field(goods_columns::name);
    const auto quantity = number_from_text(context.field(kQuantity));
    if (!quantity || *quantity < 1 || std::floor(*quantity) != *quantity)
        return CommandResult::refused(QStringLiteral("数量必须是不小于1的整数！"));
    const auto rows = context.storage.select_rows_for_update(goods(), {goods_columns::stock},
                                                             named(context, goods_columns::name, name));
    if (!rows)
        return kReadFailed;
    if (name.isEmpty() || rows->record_count() == 0)
        return kUnknownGoods;
    const QString stock = rows->field_of(0, goods_columns::stock);
    const double left = text_to_number(stock) - *quantity;
    if (left < -0.0000001 && !may_go_below_zero)
        return CommandResult::refused(QStringLiteral("数量超出库存范围！商品:") + name + QStringLiteral(" 库存:") + stock);
    return context.storage.update_rows(goods(), {{goods_columns::stock, number_to_text(left)}},
                                       named(context, goods_columns::name, name))
                   > 0
               ? CommandResult{}
               : kWriteFailed;
}

// A sale made offline, as the replay sends it, lowers the stock even below zero: the goods are gone, and
// refusing the sale would drop its takings. A desk online never takes more than the stock.
CommandResult sell_goods(CommandContext& context) {
    return lower_stock(context, context.batch.replayed && context.field(kOffline) == QStringLiteral("是"));
}

CommandResult goods_outbound(CommandContext& context) { return lower_stock(context, false); }
} // namespace

void register_goods_commands(HandlerTable& table) {
    table.insert(command::goods_outbound, goods_outbound);
    table.insert(command::change_goods, change_goods);
    table.insert(command::goods_categories, goods_categories);
    table.insert(command::goods_list, goods_list);
    table.insert(command::goods_by_name, goods_by_name);
    table.insert(command::goods_by_bar_code, goods_by_bar_code);
    table.insert(command::add_goods, add_goods);
    table.insert(command::checkout_goods, checkout_goods);
    table.insert(command::sell_goods, sell_goods);
}
