// The card issue's records and the day's takings: member record, day line, takings by payment method,
// Alipay/WeChat detail lines, and the welcome message with the store's message count.
#include "core/message_count.h"
#include "core/number_text.h"
#include "core/password_hash.h"
#include "server/command_table.h"
#include "server/commands/commands.h"
#include "server/schema.h"
#include "server/sms_outbox.h"
#include "server/storage.h"

#include <QByteArray>

namespace {
const QString kDateField = QStringLiteral("日期");
const CommandResult kWriteFailed = CommandResult::refused(kWriteFailedMessage);

QList<FieldValue> day_of(const CommandContext& context, const QString& date) {
    return QList<FieldValue>{{kDateField, date}} + store_of(context);
}

bool create_day_line_if_missing(CommandContext& context, const QString& date) {
    return context.storage.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?) ON CONFLICT DO NOTHING")
                                       .arg(quoted_name(table_names::accounts), quoted_name(kDateField),
                                            quoted_name(kAccountField), quoted_name(kStoreField)),
                                   {date, context.account, context.store});
}

// Adds to fields of the store's day line, creating the line when a day starts with this sale. The line
// is read locked, so that server processes sharing a database never add to the same old sums.
bool raise_day_line(CommandContext& context, const QString& date, const QList<QPair<QString, double>>& additions) {
    if (!create_day_line_if_missing(context, date))
        return false;
    QStringList fields;
    for (const auto& addition : additions)
        fields << addition.first;
    const auto rows =
        context.storage.select_rows_for_update(shop_table(table_names::accounts), fields, day_of(context, date));
    if (!rows || rows->record_count() == 0)
        return false;
    QList<FieldValue> set;
    for (const auto& [field, amount] : additions)
        set << FieldValue{field, number_to_text(text_to_number(rows->field_of(0, field)) + amount)};
    return context.storage.update_rows(shop_table(table_names::accounts), set, day_of(context, date)) == 1;
}

// A, S, 卡号, 客户姓名, 客户手机号, 客户生日, 接待客服, 备注, 卡密码, 卡名称, 卡类型, 办卡价格, 办理日期,
// 到期日期, 场内折扣, 包含项目, 卡片余额, 办理员, A, S, 会员照片
CommandResult add_member(CommandContext& context) {
    const QStringList& f = context.fields;
    if (f[2].isEmpty())
        return CommandResult::refused(QStringLiteral("请输入会员卡号！"));
    // Card passwords arrive as the hex text of their salted hash; a clear one is never stored.
    if (!f[8].isEmpty() && !is_password_hash(QString::fromUtf8(QByteArray::fromHex(f[8].toLatin1()))))
        return CommandResult::refused(QStringLiteral("卡密码未加密"));
    const std::optional<bool> taken = card_number_in_use(context, f[2]);
    if (!taken)
        return kWriteFailed;
    if (*taken)
        return CommandResult::refused(QStringLiteral("卡号重复，请重新输入"));
    const QStringList row = f.mid(2, 15) + QStringList{QStringLiteral("正常"), QStringLiteral("0"), f[17],
                                                      context.account, context.store, QString(), QString(), f[20]};
    return context.storage.insert_row(shop_table(table_names::members), row) ? CommandResult{} : kWriteFailed;
}

// A, S, A, S, date: the store's day line, "日期" empty when there is none.
CommandResult day_line(CommandContext& context) {
    const auto rows = context.storage.select_rows(shop_table(table_names::accounts), {kDateField},
                                                  day_of(context, context.fields[4]));
    if (!rows)
        return kWriteFailed;
    return CommandResult::rows(single_row({kDateField}, {rows->field_of(0, kDateField)}));
}

// A, S, date, A, S: a second create of the same day leaves the one line there is.
CommandResult create_day_line(CommandContext& context) {
    return create_day_line_if_missing(context, context.fields[2]) ? CommandResult{} : kWriteFailed;
}

QPair<QString, QString> card_issue_fields(int command) {
    switch (command) {
    case 198: return {QStringLiteral("现金笔数"), QStringLiteral("现金金额")};
    case 199: return {QStringLiteral("pos笔数"), QStringLiteral("pos金额")};
    case 200: return {QStringLiteral("支付宝笔数"), QStringLiteral("支付宝金额")};
    case 201: return {QStringLiteral("微信笔数"), QStringLiteral("微信金额")};
    default: return {QStringLiteral("团购笔数"), QStringLiteral("团购金额")};
    }
}

// A, S, amount, A, S, issue date: one new member and the payment method's count and sum.
CommandResult card_issue_takings(CommandContext& context) {
    const auto [count, sum] = card_issue_fields(context.command);
    const bool raised = raise_day_line(context, context.fields[5],
                                       {{QStringLiteral("新增会员"), 1}, {count, 1},
                                        {sum, text_to_number(context.fields[2])}});
    return raised ? CommandResult{} : kWriteFailed;
}

// A, S, time, amount, A, S
CommandResult payment_detail(CommandContext& context) {
    const QString type = context.command == 43 ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付");
    const QStringList row{context.fields[2], context.fields[3], type, context.account, context.store};
    return context.storage.insert_row(shop_table(table_names::alipay_wechat), row) ? CommandResult{} : kWriteFailed;
}

// A, S, A, S
CommandResult remaining_messages(CommandContext& context) {
    const double quota = sms_quota(context.storage, context.account, context.store);
    return CommandResult::rows(single_row({QStringLiteral("短信条数")}, {number_to_text(quota)}));
}

// A, S, A, S
CommandResult welcome_settings(CommandContext& context) {
    const QString welcome_field = QStringLiteral("会员办理提醒");
    const auto rows =
        context.storage.select_rows(shop_table(table_names::sms_reminders), {welcome_field}, store_of(context));
    if (!rows)
        return kWriteFailed;
    return CommandResult::rows(single_row({welcome_field, QStringLiteral("会员办理提醒签名")},
                                          {rows->field_of(0, welcome_field),
                                           sms_signature(context.storage, context.account, context.store)}));
}

// A, S, message percent-encoded as UTF-8, mobile, A, S. A count that no longer covers the message
// leaves it unsent without failing the sale it belongs to.
CommandResult send_message(CommandContext& context) {
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(context.fields[2].toLatin1()));
    const int pieces = text_message_count(text);
    const OutboxMessage message{0, context.account, context.store, context.fields[3], text, pieces, {}};
    if (message.mobile.isEmpty() || text.isEmpty())
        return CommandResult::refused(QStringLiteral("短信内容或手机号为空"));
    return queue_sms(context.storage, message) == QueueResult::failed ? kWriteFailed : CommandResult{};
}
} // namespace

void register_booking_commands(CommandTable& commands) {
    commands.add(197, {21, Access::Session, true, add_member, 18});
    commands.add(36, {5, Access::Session, false, day_line, 2});
    commands.add(37, {5, Access::Session, true, create_day_line, 3});
    for (int command = 198; command <= 202; ++command)
        commands.add(command, {6, Access::Session, true, card_issue_takings, 3});
    commands.add(43, {6, Access::Session, true, payment_detail, 4});
    commands.add(44, {6, Access::Session, true, payment_detail, 4});
    commands.add(203, {4, Access::Session, false, remaining_messages, 2});
    commands.add(204, {4, Access::Session, false, welcome_settings, 2});
    commands.add(8, {6, Access::Session, true, send_message, 4});
}
