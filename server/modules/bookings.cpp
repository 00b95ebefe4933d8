// Bookings and takings: the store's day line (账目数据), the takings of a sale, of a walk-in sale and of
// a card issue by payment method, the vouchers and trial cards used, and the Alipay/WeChat detail lines.
#include "core/number_text.h"
#include "server/modules/modules.h"

namespace {
// The takings commands' amount.
const QString kAmount = QStringLiteral("金额");

const CommandResult kWriteFailed = CommandResult::refused(kWriteFailedMessage);

const TableDefinition& day_lines() { return shop_table(table_names::accounts); }

QList<FieldValue> day_of(const CommandContext& context, const QString& date) {
    return QList<FieldValue>{{account_columns::date, date}} + store_of(context);
}

bool create_day_line_if_missing(CommandContext& context, const QString& date) {
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
            .arg(quoted_name(table_names::accounts), quoted_name(account_columns::date),
                 quoted_name(kAccountField), quoted_name(kStoreField));
    return context.storage.execute(sql, {date, context.account, context.store});
}

// The fields of the store's day line, read locked, the line made when a day starts with this write,
// so that server processes sharing a database never change it from the same old values.
std::optional<RecordSet> locked_day_line(CommandContext& context, const QString& date, const QStringList& fields) {
    if (!create_day_line_if_missing(context, date))
        return std::nullopt;
    auto rows = context.storage.select_rows_for_update(day_lines(), fields, day_of(context, date));
    if (!rows || rows->record_count() == 0)
        return std::nullopt;
    return rows;
}

// Adds to fields of the store's day line.
bool raise_day_line(CommandContext& context, const QString& date, const QList<QPair<QString, double>>& additions) {
    QStringList fields;
    for (const auto& addition : additions)
        fields << addition.first;
    const auto rows = locked_day_line(context, date, fields);
    if (!rows)
        return false;
    QList<FieldValue> set;
    for (const auto& [field, amount] : additions)
        set << FieldValue{field, number_to_text(text_to_number(rows->field_of(0, field)) + amount)};
    return context.storage.update_rows(day_lines(), set, day_of(context, date)) == 1;
}

// The store's day line, 日期 empty when there is none.
CommandResult day_line(CommandContext& context) {
    const auto rows = context.storage.select_rows(day_lines(), {account_columns::date},
                                                  day_of(context, context.field(account_columns::date)));
    if (!rows)
        return kWriteFailed;
    return CommandResult::rows(
        single_row({account_columns::date}, {rows->field_of(0, account_columns::date)}));
}

// A second create of the same day leaves the one line there is.
CommandResult create_day_line(CommandContext& context) {
    return create_day_line_if_missing(context, context.field(account_columns::date)) ? CommandResult{}
                                                                                     : kWriteFailed;
}

// The day-line fields a takings command raises: a count by one and a sum by the amount, and for the
// card issue 新增会员 by one.
struct TakingsFields {
    QString count;
    QString sum;
    bool new_member = false;
};

std::optional<TakingsFields> takings_fields(int number) {
    using namespace command;
    static const QHash<int, TakingsFields> fields = [] {
        namespace d = account_columns;
        QHash<int, TakingsFields> by_command{
            {walk_in_takings, {d::walk_in_count, d::walk_in_sum}},
            {voucher_takings, {d::voucher_count, d::voucher_sum}},
            {member_sale_takings, {d::member_sale_count, d::member_sale_sum}}};
        // In the order of the payment methods.
        const int sale[] = {sale_takings_cash, sale_takings_pos, sale_takings_alipay, sale_takings_wechat,
                            sale_takings_group_buy};
        const int card_issue[] = {card_issue_takings_cash, card_issue_takings_pos, card_issue_takings_alipay,
                                  card_issue_takings_wechat, card_issue_takings_group_buy};
        for (size_t method = 0; method < d::payment_method_fields().size(); ++method) {
            const d::MethodFields& pair = d::payment_method_fields()[method];
            by_command.insert(sale[method], {pair.count, pair.sum});
            by_command.insert(card_issue[method], {pair.count, pair.sum, true});
        }
        return by_command;
    }();
    const auto found = fields.constFind(number);
    return found == fields.cend() ? std::nullopt : std::optional(*found);
}

// The command's pair (and 新增会员) raised on the day line of the given date; the dispatcher saw to it
// that the amount is a number.
CommandResult takings(CommandContext& context) {
    const TakingsFields fields = *takings_fields(context.entry.number);
    QList<QPair<QString, double>> additions{{fields.count, 1}, {fields.sum, text_to_number(context.field(kAmount))}};
    if (fields.new_member)
        additions.prepend({account_columns::new_members, 1});
    if (context.entry.number == command::member_sale_takings)
        context.batch.member_sale_total += text_to_number(context.field(kAmount));
    return raise_day_line(context, context.field(account_columns::date), additions) ? CommandResult{}
                                                                                    : kWriteFailed;
}

// One trial card used on the day.
CommandResult trial_card_takings(CommandContext& context) {
    return raise_day_line(context, context.field(account_columns::date), {{account_columns::trial_cards, 1}})
               ? CommandResult{}
               : kWriteFailed;
}

// The day's float cash (底钱) set; the dispatcher saw to it that the amount is a number of at least 0.
CommandResult set_float_cash(CommandContext& context) {
    const QString date = context.field(account_columns::date), float_cash = account_columns::float_cash;
    if (!locked_day_line(context, date, {float_cash}))
        return kWriteFailed;
    const int set = context.storage.update_rows(day_lines(), {{float_cash, context.field(kAmount)}}, day_of(context, date));
    return set == 1 ? CommandResult{} : kWriteFailed;
}

// A goods sale's takings are above 0.
std::optional<double> goods_amount(const CommandContext& context) {
    const double amount = text_to_number(context.field(kAmount));
    return amount > 0 ? std::optional(amount) : std::nullopt;
}

const CommandResult kGoodsAmountRefused = CommandResult::refused(QStringLiteral("商品销售金额必须大于0！"));

// A member's goods sale: 商品销售 raised by the amount.
CommandResult member_goods_takings(CommandContext& context) {
    const auto amount = goods_amount(context);
    if (!amount)
        return kGoodsAmountRefused;
    return raise_day_line(context, context.field(account_columns::date),
                          {{account_columns::goods_sales, *amount}})
               ? CommandResult{}
               : kWriteFailed;
}

// The sale command whose count and sum a walk-in goods sale of the same method raises.
int sale_takings_of_goods(int number) {
    using namespace command;
    static const QHash<int, int> sale{{goods_takings_cash, sale_takings_cash},
                                      {goods_takings_pos, sale_takings_pos},
                                      {goods_takings_alipay, sale_takings_alipay},
                                      {goods_takings_wechat, sale_takings_wechat},
                                      {goods_takings_group_buy, sale_takings_group_buy}};
    return sale.value(number);
}

// A walk-in goods sale: the method's count and sum, and 商品销售, by the one amount it carries twice.
CommandResult goods_takings(CommandContext& context) {
    const auto amount = goods_amount(context);
    if (!amount)
        return kGoodsAmountRefused;
    if (context.field(QStringLiteral("商品金额")) != context.field(kAmount))
        return CommandResult::refused(QStringLiteral("商品销售金额不一致！"));
    const TakingsFields fields = *takings_fields(sale_takings_of_goods(context.entry.number));
    return raise_day_line(context, context.field(account_columns::date),
                          {{fields.count, 1}, {fields.sum, *amount}, {account_columns::goods_sales, *amount}})
               ? CommandResult{}
               : kWriteFailed;
}

CommandResult payment_detail(CommandContext& context) {
    const QString type = context.entry.number == command::alipay_detail ? QStringLiteral("支付宝支付")
                                                                         : QStringLiteral("微信支付");
    namespace p = payment_detail_columns;
    const QList<FieldValue> line{
        {p::time, context.field(p::time)}, {p::amount, context.field(p::amount)}, {p::kind, type}};
    return insert_store_row(context, shop_table(table_names::alipay_wechat), line) ? CommandResult{} : kWriteFailed;
}
} // namespace

void register_booking_commands(HandlerTable& table) {
    table.insert(command::day_line, day_line);
    table.insert(command::create_day_line, create_day_line);
    for (const CommandEntry& entry : command_catalogue())
        if (takings_fields(entry.number))
            table.insert(entry.number, takings);
    table.insert(command::trial_card_takings, trial_card_takings);
    table.insert(command::alipay_detail, payment_detail);
    table.insert(command::wechat_detail, payment_detail);
    table.insert(command::member_goods_takings, member_goods_takings);
    for (const CommandEntry& entry : command_catalogue())
        if (sale_takings_of_goods(entry.number))
            table.insert(entry.number, goods_takings);
    table.insert(command::set_float_cash, set_float_cash);
}
