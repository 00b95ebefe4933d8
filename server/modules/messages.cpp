// Text messages: the store's count and price, the reminder contents and signatures of the three kinds,
// the members' numbers, the trial and mass sendings and the birthday and expiry reminders with the
// numbers already reminded. Every message goes into the outbox (sms_outbox), from where sms_delivery
// hands it to the gateway; the count covers a request's messages together or none of them.
#include "core/message_count.h"
#include "core/number_text.h"
#include "core/sms_rules.h"
#include "server/modules/modules.h"
#include "server/modules/sms_outbox.h"
#include "server/schema.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTime>
#include <expected>

namespace {
// 短信提醒表 holds the content, 门店短信 the signature of each kind.
struct ReminderKind {
    // A column name in the reminders table, not the text itself. The same string also names the
    // request field in save_requested and the reply field in kind_text.
    QString content;
    // The name of the account field that sms_signature and set_sms_signature read and write, so a
    // kind's two halves live in different tables and are saved by separate calls.
    QString signature;
};
// Functions that take a kind work from these name pairs alone, so the three kinds share one set of
// read and save code.
const ReminderKind kWelcome{reminder_columns::welcome, sms_account_fields::welcome_signature};
const ReminderKind kBirthday{reminder_columns::birthday, sms_account_fields::birthday_signature};
const ReminderKind kExpiry{reminder_columns::expiry, sms_account_fields::expiry_signature};

// The reminded numbers: the kind (also the reply field of birthday_reminded and expiry_reminded) and the
// year.
const QString kBirthdayReminded = QStringLiteral("生日提醒");
// Used twice: as the 类型 value bound in the SQL and as the reply's field name. Changing the string
// would cut off the rows already stored under it.
const QString kExpiryReminded = QStringLiteral("到期提醒");

// request fields and reply fields
const QString kText = QStringLiteral("短信内容");
// Holds one number, for the welcome and trial messages; the sendings to many read the list in
// kNumbers instead.
const QString kMobile = QStringLiteral("手机号");
const QString kNumbers = QStringLiteral("号码");
const QString kYear = QStringLiteral("年份");
const QString kHour = QStringLiteral("小时");

const QString kWrongMobile = QStringLiteral("请输入正确的手机号码！");
// The trial and the larger sendings get the same QueueResult when the count is too low; queue_for
// takes the wording as a parameter so that each can answer with its own.
const QString kTrialNotCovered = QStringLiteral("短信条数不足，不能试发！");
const QString kSendingNotCovered = QStringLiteral("短信不足，请充值短信条数！");

const TableDefinition& reminders() { return shop_table(table_names::sms_reminders); }

// A failed read gives the same empty string as a text that is not set, so callers cannot tell the
// two apart.
QString stored_content(CommandContext& context, const ReminderKind& kind) {
    const auto rows = context.storage.select_rows(reminders(), {kind.content}, store_of(context));
    return rows ? rows->field_of(0, kind.content) : QString();
}

QString stored_signature(CommandContext& context, const ReminderKind& kind) {
    return sms_signature(context.storage, context.account, context.store, kind.signature);
}

// The kind's full text as the gateway sends it; empty when its content or signature is not set.
QString stored_full_text(CommandContext& context, const ReminderKind& kind) {
    // Both halves are required here, while kind_set is content with one. A kind with a content but
    // no signature therefore counts as set, yet has no full text that send_reminder could match.
    const QString content = stored_content(context, kind), signature = stored_signature(context, kind);
    return content.isEmpty() || signature.isEmpty() ? QString() : message_preview(signature, content);
}

// Stores the content first and the signature second, and stops at the first failure. Empty strings
// are valid values: the clear commands pass two of them, after which kind_set returns no row.
CommandResult save_kind(CommandContext& context, const ReminderKind& kind, const QString& content,
                        const QString& signature) {
    const CommandResult saved = set_store_row(context, reminders(), {{kind.content, content}});
    if (!saved.ok)
        return saved;
    if (!set_sms_signature(context.storage, context.account, context.store, kind.signature, signature))
        return CommandResult::refused(kSettingFailedMessage);
    return {};
}

// The request names its fields exactly as storage does, so the kind's two names serve to read the
// values as well as to write them.
CommandResult save_requested(CommandContext& context, const ReminderKind& kind) {
    return save_kind(context, kind, context.field(kind.content), context.field(kind.signature));
}

// One row with the account when the kind has a content or a signature; none otherwise.
CommandResult kind_set(CommandContext& context, const ReminderKind& kind) {
    // The caller learns the answer from the number of rows, not from a value: one row means set,
    // zero rows mean not set.
    const bool set = !stored_content(context, kind).isEmpty() || !stored_signature(context, kind).isEmpty();
    return CommandResult::rows(RecordSet({kAccountField}, set ? QList<QStringList>{{context.account}}
                                                              : QList<QStringList>{}));
}

// Replies with one row even when nothing is stored; the two values are then empty strings.
CommandResult kind_text(CommandContext& context, const ReminderKind& kind) {
    return CommandResult::rows(
        single_row({kind.content, kind.signature}, {stored_content(context, kind), stored_signature(context, kind)}));
}

CommandResult balance(CommandContext& context) {
    // The count is held as a double, so it goes through number_to_text for the reply, while the
    // price is passed on as sms_price returns it.
    const double quota = sms_quota(context.storage, context.account, context.store);
    return CommandResult::rows(single_row({sms_account_fields::quota, sms_account_fields::price},
                                          {number_to_text(quota), sms_price(context.storage, context.account,
                                                                            context.store)}));
}

CommandResult remaining_messages(CommandContext& context) {
    const double quota = sms_quota(context.storage, context.account, context.store);
    return CommandResult::rows(single_row({sms_account_fields::quota}, {number_to_text(quota)}));
}

CommandResult all_settings(CommandContext& context) {
    // These two lists run in parallel: the value at a position belongs to the field at the same
    // position, so each append to one needs its match in the other.
    QStringList fields, values;
    for (const ReminderKind* kind : {&kWelcome, &kBirthday, &kExpiry}) {
        fields << kind->content << kind->signature;
        values << stored_content(context, *kind) << stored_signature(context, *kind);
    }
    // Reuses the reply of balance instead of reading count and price again. Taking the first row
    // relies on balance building its reply with single_row. The result is one row of 3 x 2 + 2 = 8
    // fields.
    const RecordSet account = balance(context).records;
    return CommandResult::rows(single_row(fields + account.fields(), values + account.rows().first()));
}

// The card issue's read of the welcome message.
CommandResult welcome_settings(CommandContext& context) {
    return CommandResult::rows(single_row({kWelcome.content, kWelcome.signature},
                                          {stored_content(context, kWelcome), stored_signature(context, kWelcome)}));
}

// Message texts travel percent-encoded as UTF-8.
QString message_text(const CommandContext& context) {
    // The encoded text must be plain ASCII, as toLatin1 cannot carry Chinese characters. For
    // example, "%E4%BD%A0" becomes the three bytes E4 BD A0, which fromUtf8 reads as the single
    // character 你.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(context.field(kText).toLatin1()));
}

// Uses the server's local clock, and only its hour, so the front desk's own clock has no say in
// whether a sending is let through.
bool in_sending_hours() { return within_sending_hours(QTime::currentTime().hour()); }

// The numbers of the request: single spaces between them, each 11 digits.
std::expected<QStringList, QString> requested_numbers(const CommandContext& context) {
    const QStringList numbers = split_mobile_numbers(context.field(kNumbers));
    if (numbers.isEmpty())
        return std::unexpected(QStringLiteral("没有手机号码"));
    // Comparing with the result of mobile_number, rather than testing it for empty, also refuses a
    // number that it would have to change. The first bad number ends the check and is named in the
    // error.
    for (const QString& number : numbers)
        if (mobile_number(number) != number)
            return std::unexpected(QStringLiteral("错误格式的手机号码: ") + number);
    return numbers;
}

// One outbox message per number, all covered by the count or none queued.
CommandResult queue_for(CommandContext& context, const QString& text, const QStringList& numbers,
                        const QString& not_covered) {
    if (text.isEmpty())
        return CommandResult::refused(QStringLiteral("短信内容为空"));
    // Counted once, because every number gets the same text. A text of 2 pieces to 3 numbers makes
    // three outbox messages with 2 pieces each, 6 against the count.
    const int pieces = text_message_count(text);
    QList<OutboxMessage> messages;
    messages.reserve(numbers.size());
    for (const QString& number : numbers)
        messages << OutboxMessage{0, context.account, context.store, number, text, pieces, {}};
    // The whole list goes over in one call, so that the count is checked against the sum. Queueing
    // number by number could run out halfway, with some members already written to.
    switch (queue_sms(context.storage, messages)) {
    case QueueResult::queued: return {};
    case QueueResult::not_covered: return CommandResult::refused(not_covered);
    case QueueResult::failed: break;
    }
    return CommandResult::refused(kWriteFailedMessage);
}

// The welcome message of a card issue. A count that no longer covers the message leaves it unsent
// without failing the sale it belongs to.
CommandResult send_message(CommandContext& context) {
    // Decoded once and used for both the message and its piece count, so the count matches the
    // text that is queued.
    const QString text = message_text(context);
    const OutboxMessage message{0, context.account, context.store, context.field(kMobile), text,
                                text_message_count(text), {}};
    if (message.mobile.isEmpty() || text.isEmpty())
        return CommandResult::refused(QStringLiteral("短信内容或手机号为空"));
    // Only a failed write is tested. A result of not_covered takes the same path as queued and
    // ends in the empty success reply.
    if (queue_sms(context.storage, message) == QueueResult::failed)
        return CommandResult::refused(kWriteFailedMessage);
    return {};
}

CommandResult send_trial_message(CommandContext& context) {
    // From here on the result of mobile_number is used, not the raw field; an empty result means
    // the input is no valid number.
    const QString mobile = mobile_number(context.field(kMobile));
    if (mobile.isEmpty())
        return CommandResult::refused(kWrongMobile);
    if (!in_sending_hours())
        return CommandResult::refused(kOutOfHoursMessage);
    return queue_for(context, message_text(context), {mobile}, kTrialNotCovered);
}

CommandResult mass_send_message(CommandContext& context) {
    const auto numbers = requested_numbers(context);
    if (!numbers)
        return CommandResult::refused(numbers.error());
    // Checked before queue_for, so a request outside the hours leaves nothing in the outbox and
    // does not touch the count.
    if (!in_sending_hours())
        return CommandResult::refused(kOutOfHoursMessage);
    return queue_for(context, message_text(context), *numbers, kSendingNotCovered);
}

// Only the stored birthday or expiry text may go out this way: any other text would be a mass sending
// without the manager's approval.
CommandResult send_reminder(CommandContext& context) {
    const auto numbers = requested_numbers(context);
    if (!numbers)
        return CommandResult::refused(numbers.error());
    const QString text = message_text(context);
    // The empty test must stay: stored_full_text is empty for a kind that is not fully set, so an
    // empty text would otherwise equal it and pass. The comparison is exact, signature included,
    // so a text built from settings that have since changed is refused.
    if (text.isEmpty() || (text != stored_full_text(context, kBirthday) && text != stored_full_text(context, kExpiry)))
        return CommandResult::refused(QStringLiteral("提醒短信内容与设置不符"));
    return queue_for(context, text, *numbers, kSendingNotCovered);
}

// Reads the same clock as in_sending_hours, so a client can find out beforehand which hour the
// server will judge by.
CommandResult server_hour(CommandContext&) {
    return CommandResult::rows(single_row({kHour}, {QString::number(QTime::currentTime().hour())}));
}

// A page of the store's members' card numbers and mobile numbers, in row order.
CommandResult member_mobile_page(CommandContext& context) {
    // Account and store are bound as values in the order of the two question marks, which limits
    // the page to the store's own members.
    return paged_rows(context, {QStringLiteral("卡号, 客户手机号"), quoted_name(table_names::members),
                                QStringLiteral("授权账号 = ? AND 授权门店 = ?"), {context.account, context.store}});
}

// Returns the date beside the mobile number and passes no condition on the date, so picking out
// whose birthday or expiry is due is left to the caller.
CommandResult members_with(CommandContext& context, const QString& date_field) {
    return store_rows(context, shop_table(table_names::members), {date_field, member_columns::mobile});
}

// One to four digits followed by 年: "2024年" passes, while "2024", "年" and an empty string do not.
bool valid_year(const QString& year) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,4}年$"));
    return pattern.match(year).hasMatch();
}

// The condition names no 类型, so the birthday and the expiry numbers of that year are dropped
// together.
CommandResult drop_reminded_year(CommandContext& context) {
    // Built once, on the first call. The table name has to be put into the text because SQL
    // parameters can stand only for values; the values themselves are bound on each call.
    static const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 年份 = ?")
            .arg(quoted_name(server_tables::sms_reminded));
    const bool dropped = context.storage.execute(sql, {context.account, context.store, context.field(kYear)});
    return dropped ? CommandResult() : CommandResult::refused(kWriteFailedMessage);
}

// Echoes the requested year without reading storage, so the reply does not show whether the year
// has any numbers.
CommandResult reminded_year(CommandContext& context) {
    return CommandResult::rows(single_row({QStringLiteral("日期")}, {context.field(kYear)}));
}

// Nothing to create: a year exists only as the 年份 value of the reminded rows, and add_reminded
// writes it with each number.
CommandResult create_reminded_year(CommandContext&) { return {}; }

// The reminded numbers of a year and kind ("生日提醒" or "到期提醒"), joined by ",".
CommandResult reminded_numbers(CommandContext& context, const QString& kind) {
    // Sorting by _id gives the numbers in the order they were added. When there are none, the
    // reply is still one row, holding an empty string.
    static const QString sql = QStringLiteral("SELECT 手机号 FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND "
                                              "类型 = ? AND 年份 = ? ORDER BY _id")
                                   .arg(quoted_name(server_tables::sms_reminded));
    const auto rows =
        context.storage.select(sql, {context.account, context.store, kind, context.field(kYear)});
    if (!rows)
        return CommandResult::refused(kReadFailedMessage);
    QStringList numbers;
    for (const QStringList& row : rows->rows())
        numbers << row.first();
    return CommandResult::rows(single_row({kind}, {numbers.join(u',')}));
}

// Adds the numbers; one that the year holds already refuses the whole operation, so two front desks
// never remind one number twice.
CommandResult add_reminded(CommandContext& context, const QString& kind) {
    const auto numbers = requested_numbers(context);
    if (!numbers)
        return CommandResult::refused(numbers.error());
    // Checked before the first insert. The reads and the delete find a year by exact text, so a
    // differently written year would be stored where they do not look.
    const QString year = context.field(kYear);
    if (!valid_year(year))
        return CommandResult::refused(QStringLiteral("年份错误"));
    // Nothing is undone here. With A, B and C sent and B already held, A's insert has run by the
    // time B is refused, so all-or-nothing depends on the surrounding operation discarding the
    // writes of a refused command.
    for (const QString& number : *numbers) {
        // A skipped insert is no error, so RETURNING is what reveals it: a new number comes back
        // as one row, a held one as none. This needs a unique constraint on the table. A number
        // given twice in one request is refused at its second insert.
        static const QString sql =
            QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 类型, 年份, 手机号) VALUES (?, ?, ?, ?, ?) "
                           "ON CONFLICT DO NOTHING RETURNING 手机号")
                .arg(quoted_name(server_tables::sms_reminded));
        const auto added = context.storage.select(sql, {context.account, context.store, kind, year, number});
        if (!added)
            return CommandResult::refused(kWriteFailedMessage);
        if (added->record_count() == 0)
            return CommandResult::refused(QStringLiteral("已提醒过的号码: ") + number);
    }
    return {};
}

// Whether a member sale sends its message, and the signature it carries.
CommandResult consumption_notice_settings(CommandContext& context) {
    using namespace sms_account_fields;
    // The notice setting is not a signature, but it is read through sms_signature as well, since
    // that function fetches an account field by name.
    return CommandResult::rows(
        single_row({consumption_notice, welcome_signature},
                   {sms_signature(context.storage, context.account, context.store, consumption_notice),
                    sms_signature(context.storage, context.account, context.store, welcome_signature)}));
}
} // namespace

void register_message_commands(HandlerTable& table) {
    using C = CommandContext;
    // Handlers that need a kind are wrapped in lambdas that fix it. The create and replace
    // commands share save_requested, and the two balance commands share one handler, so a change
    // to either function affects both of its commands.
    const QList<std::pair<int, CommandHandler>> handlers{
        {command::remaining_messages, remaining_messages},
        {command::welcome_settings, welcome_settings},
        {command::send_message, send_message},
        {command::sms_balance_on_open, balance},
        {command::sms_balance, balance},
        {command::reminder_settings, all_settings},
        {command::welcome_reminder_set, [](C& c) { return kind_set(c, kWelcome); }},
        {command::clear_welcome_reminder, [](C& c) { return save_kind(c, kWelcome, {}, {}); }},
        {command::create_welcome_reminder, [](C& c) { return save_requested(c, kWelcome); }},
        {command::replace_welcome_reminder, [](C& c) { return save_requested(c, kWelcome); }},
        {command::birthday_reminder_set, [](C& c) { return kind_set(c, kBirthday); }},
        {command::save_birthday_reminder, [](C& c) { return save_requested(c, kBirthday); }},
        {command::clear_expiry_reminder, [](C& c) { return save_kind(c, kExpiry, {}, {}); }},
        {command::create_expiry_reminder, [](C& c) { return save_requested(c, kExpiry); }},
        {command::replace_expiry_reminder, [](C& c) { return save_requested(c, kExpiry); }},
        {command::member_mobile_page, member_mobile_page},
        {command::mass_send_message, mass_send_message},
        {command::birthday_reminder_text, [](C& c) { return kind_text(c, kBirthday); }},
        {command::birthday_members, [](C& c) { return members_with(c, member_columns::birthday); }},
        {command::drop_reminded_year, drop_reminded_year},
        {command::reminded_year, reminded_year},
        {command::create_reminded_year, create_reminded_year},
        {command::birthday_reminded, [](C& c) { return reminded_numbers(c, kBirthdayReminded); }},
        {command::send_reminder, send_reminder},
        {command::add_birthday_reminded, [](C& c) { return add_reminded(c, kBirthdayReminded); }},
        {command::expiry_reminder_text, [](C& c) { return kind_text(c, kExpiry); }},
        {command::expiry_members, [](C& c) { return members_with(c, member_columns::expiry_date); }},
        {command::expiry_reminded, [](C& c) { return reminded_numbers(c, kExpiryReminded); }},
        {command::add_expiry_reminded, [](C& c) { return add_reminded(c, kExpiryReminded); }},
        {command::send_trial_message, send_trial_message},
        {command::server_hour, server_hour},
        {command::consumption_notice, consumption_notice_settings},
    };
    for (const auto& [number, handler] : handlers)
        table.insert(number, handler);
}
