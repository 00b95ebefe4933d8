// Bookings and takings: the store's day line (账目数据), the takings of a sale, of a walk-in sale and of
// a card issue by payment method, the vouchers and trial cards used, and the Alipay/WeChat detail lines.
#include "core/number_text.h"
#include "server/modules/modules.h"

namespace {
// 账目数据
const QString kDate = QStringLiteral("日期");
const QString kNewMembers = QStringLiteral("新增会员");
// 支付宝微信明细表
const QString kTime = QStringLiteral("时间");
const QString kAmount = QStringLiteral("金额");
const QString kPaymentType = QStringLiteral("类型");

const CommandResult kWriteFailed = CommandResult::refused(kWriteFailedMessage);

const TableDefinition& day_lines() { return shop_table(table_names::accounts); }

QList<FieldValue> day_of(const CommandContext& context, const QString& date) {
    return QList<FieldValue>{{kDate, date}} + store_of(context);
}

bool create_day_line_if_missing(CommandContext& context, const QString& date) {
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
            .arg(quoted_name(table_names::accounts), quoted_name(kDate), quoted_name(kAccountField),
                 quoted_name(kStoreField));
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
    const auto rows = context.storage.select_rows(day_lines(), {kDate}, day_of(context, context.field(kDate)));
    if (!rows)
        return kWriteFailed;
    return CommandResult::rows(single_row({kDate}, {rows->field_of(0, kDate)}));
}

// A second create of the same day leaves the one line there is.
CommandResult create_day_line(CommandContext& context) {
    return create_day_line_if_missing(context, context.field(kDate)) ? CommandResult{} : kWriteFailed;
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
    static const QHash<int, TakingsFields> fields{
        {sale_takings_cash, {QStringLiteral("现金笔数"), QStringLiteral("现金金额")}},
        {sale_takings_pos, {QStringLiteral("pos笔数"), QStringLiteral("pos金额")}},
        {sale_takings_alipay, {QStringLiteral("支付宝笔数"), QStringLiteral("支付宝金额")}},
        {sale_takings_wechat, {QStringLiteral("微信笔数"), QStringLiteral("微信金额")}},
        {sale_takings_group_buy, {QStringLiteral("团购笔数"), QStringLiteral("团购金额")}},
        {walk_in_takings, {QStringLiteral("非会员消费数量"), QStringLiteral("非会员消费金额")}},
        {voucher_takings, {QStringLiteral("代金券数"), QStringLiteral("代金券金额")}},
        {member_sale_takings, {QStringLiteral("会员消费数量"), QStringLiteral("会员消费金额")}},
        {card_issue_takings_cash, {QStringLiteral("现金笔数"), QStringLiteral("现金金额"), true}},
        {card_issue_takings_pos, {QStringLiteral("pos笔数"), QStringLiteral("pos金额"), true}},
        {card_issue_takings_alipay, {QStringLiteral("支付宝笔数"), QStringLiteral("支付宝金额"), true}},
        {card_issue_takings_wechat, {QStringLiteral("微信笔数"), QStringLiteral("微信金额"), true}},
        {card_issue_takings_group_buy, {QStringLiteral("团购笔数"), QStringLiteral("团购金额"), true}},
    };
    const auto found = fields.constFind(number);
    return found == fields.cend() ? std::nullopt : std::optional(*found);
}

// The command's pair (and 新增会员) raised on the day line of the given date; the dispatcher saw to it
// that the amount is a number.
CommandResult takings(CommandContext& context) {
    const TakingsFields fields = *takings_fields(context.entry.number);
    QList<QPair<QString, double>> additions{{fields.count, 1}, {fields.sum, text_to_number(context.field(kAmount))}};
    if (fields.new_member)
        additions.prepend({kNewMembers, 1});
    if (context.entry.number == command::member_sale_takings)
        context.batch.member_sale_total += text_to_number(context.field(kAmount));
    return raise_day_line(context, context.field(kDate), additions) ? CommandResult{} : kWriteFailed;
}

// One trial card used on the day.
CommandResult trial_card_takings(CommandContext& context) {
    return raise_day_line(context, context.field(kDate), {{QStringLiteral("体验卡数"), 1}}) ? CommandResult{}
                                                                                          : kWriteFailed;
}

// The day's float cash (底钱) set; the dispatcher saw to it that the amount is a number of at least 0.
CommandResult set_float_cash(CommandContext& context) {
    const QString date = context.field(kDate), float_cash = QStringLiteral("底钱");
    if (!locked_day_line(context, date, {float_cash}))
        return kWriteFailed;
    const int set = context.storage.update_rows(day_lines(), {{float_cash, context.field(kAmount)}}, day_of(context, date));
    return set == 1 ? CommandResult{} : kWriteFailed;
}

const QString kGoodsSales = QStringLiteral("商品销售");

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
    return raise_day_line(context, context.field(kDate), {{kGoodsSales, *amount}}) ? CommandResult{} : kWriteFailed;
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
    return raise_day_line(context, context.field(kDate), {{fields.count, 1}, {fields.sum, *amount}, {kGoodsSales, *amount}})
               ? CommandResult{}
               : kWriteFailed;
}

CommandResult payment_detail(CommandContext& context) {
    const QString type = context.entry.number == command::alipay_detail ? QStringLiteral("支付宝支付")
                                                                         : QStringLiteral("微信支付");
    const QList<FieldValue> line{
        {kTime, context.field(kTime)}, {kAmount, context.field(kAmount)}, {kPaymentType, type}};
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
