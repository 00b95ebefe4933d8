// Text messages: the store's remaining count, the welcome message settings and sending a message into
// the outbox (sms_outbox), from where sms_delivery hands it to the gateway.
#include "core/message_count.h"
#include "core/number_text.h"
#include "server/modules/modules.h"
#include "server/modules/sms_outbox.h"

#include <QByteArray>

namespace {
// 短信提醒表
const QString kWelcome = QStringLiteral("会员办理提醒");
// request fields and reply fields
const QString kText = QStringLiteral("短信内容");
const QString kMobile = QStringLiteral("手机号");
const QString kQuota = QStringLiteral("短信条数");
const QString kSignature = QStringLiteral("会员办理提醒签名");

CommandResult remaining_messages(CommandContext& context) {
    const double quota = sms_quota(context.storage, context.account, context.store);
    return CommandResult::rows(single_row({kQuota}, {number_to_text(quota)}));
}

CommandResult welcome_settings(CommandContext& context) {
    const auto rows =
        context.storage.select_rows(shop_table(table_names::sms_reminders), {kWelcome}, store_of(context));
    if (!rows)
        return CommandResult::refused(kWriteFailedMessage);
    const QString signature = sms_signature(context.storage, context.account, context.store);
    return CommandResult::rows(single_row({kWelcome, kSignature}, {rows->field_of(0, kWelcome), signature}));
}

// The message comes percent-encoded as UTF-8. A count that no longer covers the message leaves it
// unsent without failing the sale it belongs to.
CommandResult send_message(CommandContext& context) {
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(context.field(kText).toLatin1()));
    const OutboxMessage message{0, context.account, context.store, context.field(kMobile), text,
                                text_message_count(text), {}};
    if (message.mobile.isEmpty() || text.isEmpty())
        return CommandResult::refused(QStringLiteral("短信内容或手机号为空"));
    if (queue_sms(context.storage, message) == QueueResult::failed)
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}
} // namespace

void register_message_commands(HandlerTable& table) {
    table.insert(command::remaining_messages, remaining_messages);
    table.insert(command::welcome_settings, welcome_settings);
    table.insert(command::send_message, send_message);
}
