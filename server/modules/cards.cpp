// Card types and package tickets: rows of 项目设置表 that name one. The item names the card type and
// ticket windows offer, and the card type a renewal looks up by name.
#include "server/modules/cards.h"

#include "core/field_rules.h"
#include "core/number_text.h"
#include "server/modules/modules.h"

namespace {
// 项目设置表
const QStringList kTypeColumns{item_columns::type_name,
                               item_columns::type_price,
                               item_columns::type_in_store_discount,
                               item_columns::type_promotion_discount,
                               item_columns::type_term,
                               item_columns::type_items};

// Texts of the selection tag that carries a card type to the card issue: a name or an item holding
// one would cut the tag.
const QString kPriceMark = QStringLiteral("价格:");
const QString kMonthsMark = QStringLiteral("！11！");

const TableDefinition& item_settings() { return shop_table(table_names::item_settings); }

QList<FieldValue> store_condition(const QString& account, const QString& store, QList<FieldValue> conditions) {
    return conditions << FieldValue{kAccountField, account} << FieldValue{kStoreField, store};
}

bool number_at_least_zero(const QString& text) { return is_number_text(text) && text_to_number(text) >= 0; }

bool discount_in_range(const QString& text) { return ruled_number(text, kChargedDiscountRule).has_value(); }

// The count every entry of the kind carries: above 0 for a count card, 0 or 9999 for the others.
bool count_fits(const QString& kind, const QString& count) {
    if (!is_number_text(count))
        return false;
    const double value = text_to_number(count);
    if (kind == QStringLiteral("次卡"))
        return value > 0;
    return value == (kind == QStringLiteral("储值卡") ? 0 : 9999);
}

// At least one entry, each "name:count&丨" with a name of its own and a count that fits the kind.
bool items_fit(const QString& kind, const QString& items) {
    if (!items.endsWith(QStringLiteral("&丨")))
        return false;
    QStringList entries = items.split(QStringLiteral("&丨"));
    entries.removeLast();
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(u':');
        if (parts.size() != 2 || parts[0].isEmpty() || parts[0].contains(u'&') || parts[0].contains(u'丨')
            || parts[0].contains(kMonthsMark) || !count_fits(kind, parts[1]))
            return false;
    }
    return true;
}

const QString kTypeNameTaken = QStringLiteral("该卡种名称已存在！");

QString card_type_refusal(Storage& storage, const QString& account, const QString& store, const QString& kind,
                          const NamedFields& fields) {
    const QString name = fields.value(item_columns::type_name);
    if (!is_card_kind(kind))
        return QStringLiteral("卡类型错误！");
    if (name.isEmpty())
        return QStringLiteral("请输入卡片的名字！");
    if (name.contains(kPriceMark) || name.contains(kMonthsMark))
        return QStringLiteral("卡片名称不能包含“价格:”或“！11！”！");
    if (!number_at_least_zero(fields.value(item_columns::type_price)))
        return QStringLiteral("卡片价格必须是大于等于0的数字！");
    if (!discount_in_range(fields.value(item_columns::type_in_store_discount))
        || !discount_in_range(fields.value(item_columns::type_promotion_discount)))
        return QStringLiteral("折扣必须是大于0且不大于10的数字！");
    if (!number_at_least_zero(fields.value(item_columns::type_term)))
        return QStringLiteral("使用期限必须是大于等于0的数字！");
    if (!items_fit(kind, fields.value(item_columns::type_items)))
        return QStringLiteral("卡种包含项目格式错误！");
    const auto namesakes =
        storage.select_rows(item_settings(), {item_columns::type_name},
                            store_condition(account, store, {{item_columns::type_name, name}}));
    if (!namesakes)
        return kWriteFailedMessage;
    if (namesakes->record_count() > 0)
        return kTypeNameTaken;
    return {};
}

QString kind_of(int command_number) {
    switch (command_number) {
    case command::add_count_card_type: return QStringLiteral("次卡");
    case command::add_stored_value_card_type: return QStringLiteral("储值卡");
    default: return QStringLiteral("年限卡");
    }
}

CommandResult add_card_type(CommandContext& context) {
    const QString refusal =
        add_card_type_row(context.storage, context.account, context.store, kind_of(context.entry.number), context.fields);
    return refusal.isEmpty() ? CommandResult{} : CommandResult::refused(refusal);
}

// The fields of the request as conditions: a row that matches them all.
QList<FieldValue> matching(const CommandContext& context, const QStringList& fields) {
    QList<FieldValue> conditions;
    for (const QString& field : fields)
        conditions.append({field, context.field(field)});
    return conditions + store_of(context);
}

// Deletes one of the store's rows that match the fields (a twin stays, as the lists still show it);
// refused when the first of them is empty (it would match the rows of other kinds) or no row matched.
CommandResult delete_matching(CommandContext& context, const QStringList& fields, const QString& none_left) {
    if (context.field(fields.first()).isEmpty())
        return CommandResult::refused(none_left);
    const int deleted = context.storage.delete_first_row(item_settings(), matching(context, fields));
    if (deleted < 0)
        return CommandResult::refused(kWriteFailedMessage);
    return deleted > 0 ? CommandResult{} : CommandResult::refused(none_left);
}

CommandResult delete_card_type(CommandContext& context) {
    return delete_matching(context, kTypeColumns, QStringLiteral("未找到该卡种，可能已经删除了！"));
}

CommandResult card_type_list(CommandContext& context) { return named_store_rows(context, item_settings(), kTypeColumns); }

CommandResult item_names(CommandContext& context) {
    return named_store_rows(context, item_settings(), {item_columns::item_name});
}

// The store's rows of the card type of that name, with the given fields; none for an empty name.
CommandResult card_type_named(CommandContext& context, const QStringList& fields) {
    const QString name = context.field(item_columns::type_name);
    if (name.isEmpty())
        return CommandResult::rows(RecordSet(fields, {}));
    const auto rows =
        context.storage.select_rows(item_settings(), fields, matching(context, {item_columns::type_name}));
    return rows ? CommandResult::rows(*rows) : CommandResult::refused(kReadFailedMessage);
}

// 卡种名称 is empty when the store has no card type of the name.
CommandResult card_type_exists(CommandContext& context) {
    return card_type_named(context, {item_columns::type_name});
}

CommandResult card_type_by_name(CommandContext& context) {
    return card_type_named(context, {item_columns::type_price, item_columns::type_in_store_discount,
                                     item_columns::type_term, item_columns::type_items});
}

CommandResult package_tickets(CommandContext& context) {
    return named_store_rows(
        context, item_settings(),
        {item_columns::ticket_name, item_columns::ticket_amount, item_columns::ticket_items});
}

CommandResult add_package_ticket(CommandContext& context) {
    const QString name = context.field(item_columns::ticket_name),
                  amount = context.field(item_columns::ticket_amount);
    if (name.isEmpty())
        return CommandResult::refused(QStringLiteral("请输入套票的名称，例如A组套票"));
    if (!number_at_least_zero(amount))
        return CommandResult::refused(QStringLiteral("请输入套票的金额"));
    if (context.field(item_columns::ticket_items).isEmpty())
        return CommandResult::refused(QStringLiteral("您未选中任何项目！"));
    const QList<FieldValue> ticket{{item_columns::ticket_name, name},
                                   {item_columns::ticket_amount, amount},
                                   {item_columns::ticket_items, context.field(item_columns::ticket_items)}};
    return insert_store_row(context, item_settings(), ticket) ? CommandResult{} : CommandResult::refused(kWriteFailedMessage);
}

CommandResult delete_package_ticket(CommandContext& context) {
    return delete_matching(
        context, {item_columns::ticket_name, item_columns::ticket_amount, item_columns::ticket_items},
        QStringLiteral("该套票不存在！"));
}
} // namespace

bool is_card_kind(const QString& kind) {
    return kind == QStringLiteral("次卡") || kind == QStringLiteral("储值卡") || kind == QStringLiteral("年限卡");
}

QString add_card_type_row(Storage& storage, const QString& account, const QString& store, const QString& kind,
                          const NamedFields& fields) {
    const QString refusal = card_type_refusal(storage, account, store, kind, fields);
    if (!refusal.isEmpty())
        return refusal;
    const TableDefinition& table = item_settings();
    QStringList row(table.fields.size());
    for (const QString& field : kTypeColumns)
        row[table.fields.indexOf(field)] = fields.value(field);
    row[table.fields.indexOf(item_columns::card_kind)] = kind;
    row[table.fields.indexOf(kAccountField)] = account;
    row[table.fields.indexOf(kStoreField)] = store;
    // Another desk's card type of the name can land between the check and the insert.
    switch (storage.insert_row_if_absent(table, row)) {
    case 1: return {};
    case 0: return kTypeNameTaken;
    default: return kWriteFailedMessage;
    }
}

void register_card_commands(HandlerTable& table) {
    table.insert(command::item_names, item_names);
    table.insert(command::card_type_list, card_type_list);
    table.insert(command::card_type_exists, card_type_exists);
    table.insert(command::card_type_by_name, card_type_by_name);
    for (const int number : {command::add_count_card_type, command::add_stored_value_card_type,
                             command::add_period_card_type})
        table.insert(number, add_card_type);
    table.insert(command::delete_card_type, delete_card_type);
    table.insert(command::package_tickets, package_tickets);
    table.insert(command::add_package_ticket, add_package_ticket);
    table.insert(command::delete_package_ticket, delete_package_ticket);
}
