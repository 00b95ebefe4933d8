#include "sms/reminder_settings_store.h"

#include "core/number_text.h"
#include "data/operation_log.h"
#include "data/server_link.h"

namespace {
struct KindRequests {
    QString content_field;
    QString signature_field;
    int read;    // answers 授权账号 when the kind is set; 0: read from reminder_settings
    int clear;   // 0: the write with both texts empty
    int create;
    int replace;
    QString log_action;
};

const KindRequests& requests_of(ReminderKind kind) {
    using namespace command;
    static const KindRequests welcome{
        reminder_columns::welcome, "会员办理提醒签名",       welcome_reminder_set,  clear_welcome_reminder,
        create_welcome_reminder,   replace_welcome_reminder, "设置办理会员短信提醒"};
    static const KindRequests birthday{
        reminder_columns::birthday, "会员生日提醒签名",     birthday_reminder_set, 0,
        save_birthday_reminder,     save_birthday_reminder, "设置会员生日短信提醒"};
    // The expiry kind has no read of its own (welcome_reminder_set answers for the welcome kind):
    // reminder_settings tells.
    static const KindRequests expiry{
        reminder_columns::expiry, "会员到期提醒签名",    0, clear_expiry_reminder, create_expiry_reminder,
        replace_expiry_reminder,  "设置会员到期短信提醒"};
    switch (kind) {
    case ReminderKind::welcome: return welcome;
    case ReminderKind::birthday: return birthday;
    case ReminderKind::expiry: break;
    }
    return expiry;
}

ReminderText text_of(const RecordSet& reply, ReminderKind kind) {
    const KindRequests& r = requests_of(kind);
    return {reply.field(r.content_field), reply.field(r.signature_field)};
}

Result<bool> kind_is_set(StoreSession& session, ReminderKind kind) {
    const KindRequests& r = requests_of(kind);
    if (r.read == 0) {
        const auto settings = reminder_settings::read(session);
        if (!settings)
            return std::unexpected(settings.error());
        const ReminderText& text = settings->of(kind);
        return !text.content.isEmpty() || !text.signature.isEmpty();
    }
    const auto reply = query_once(session, r.read);
    if (!reply)
        return std::unexpected(reply.error());
    return !reply->field(kAccountField).isEmpty();
}

NamedFields text_fields(ReminderKind kind, const ReminderText& text) {
    const KindRequests& r = requests_of(kind);
    return {{r.content_field, text.content}, {r.signature_field, text.signature}};
}
} // namespace

const ReminderText& ReminderSettings::of(ReminderKind kind) const {
    switch (kind) {
    case ReminderKind::welcome: return welcome;
    case ReminderKind::birthday: return birthday;
    case ReminderKind::expiry: break;
    }
    return expiry;
}

namespace reminder_settings {

Result<ReminderSettings> read(StoreSession& session) {
    const auto reply = query_once(session, command::reminder_settings);
    if (!reply)
        return std::unexpected(reply.error());
    return ReminderSettings{text_of(*reply, ReminderKind::welcome), text_of(*reply, ReminderKind::birthday),
                            text_of(*reply, ReminderKind::expiry),
                            text_to_number(reply->field(QStringLiteral("短信条数"))),
                            reply->field(QStringLiteral("短信群发价格"))};
}

Result<void> clear(StoreSession& session, ReminderKind kind) {
    const auto set = kind_is_set(session, kind);
    if (!set)
        return std::unexpected(set.error());
    if (!*set)
        return {};
    WriteOperation operation(session);
    const KindRequests& r = requests_of(kind);
    if (r.clear == 0)
        operation.add(r.create, text_fields(kind, {}));
    else
        operation.add(r.clear);
    const auto cleared = operation.commit();
    disconnect_server();
    return cleared;
}

Result<void> save(StoreSession& session, ReminderKind kind, const ReminderText& text) {
    const auto set = kind_is_set(session, kind);
    if (!set)
        return std::unexpected(set.error());
    const KindRequests& r = requests_of(kind);
    WriteOperation operation(session);
    operation.add(*set ? r.replace : r.create, text_fields(kind, text));
    add_operation_log(operation, r.log_action, r.log_action, QStringLiteral("0"), QStringLiteral("系统设置"));
    const auto saved = operation.commit();
    disconnect_server();
    return saved;
}

} // namespace reminder_settings
