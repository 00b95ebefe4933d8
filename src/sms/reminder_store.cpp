#include "sms/reminder_store.h"

#include "core/date_text.h"
#include "core/message_count.h"
#include "core/number_text.h"
#include "core/sms_rules.h"
#include "core/text_helpers.h"
#include "data/server_link.h"

#include <QMap>
#include <algorithm>
#include <QRegularExpression>
#include <QSet>

namespace {
constexpr int kDaysAhead = 7;
const QString kYear = QStringLiteral("年份");
const QString kNumbers = QStringLiteral("号码");

struct ReminderRequests {
    int text;
    QString content_field;
    QString signature_field;
    int members;
    QString date_field;
    int reminded;
    QString reminded_field;
    int add_reminded;
    QDate (*day)(const QString& date_text, const QDate& today);
};

QDate expiry_day_from(const QString& text, const QDate&) { return reminders::expiry_day(text); }

const ReminderRequests kBirthday{command::birthday_reminder_text,
                                 reminder_columns::birthday,
                                 "会员生日提醒签名",
                                 command::birthday_members,
                                 member_columns::birthday,
                                 command::birthday_reminded,
                                 "生日提醒",
                                 command::add_birthday_reminded,
                                 reminders::next_birthday};
const ReminderRequests kExpiry{command::expiry_reminder_text,
                               reminder_columns::expiry,
                               "会员到期提醒签名",
                               command::expiry_members,
                               member_columns::expiry_date,
                               command::expiry_reminded,
                               "到期提醒",
                               command::add_expiry_reminded,
                               expiry_day_from};

QString year_text(int year) { return QString::number(year) + QStringLiteral("年"); }

// A link failure is the run's failure; a refusal only ends it.
struct Step {
    bool go_on = true;
    std::optional<Failure> failed;
};
Step stop_on(const Failure& failure) {
    if (failure.message == kConnectFailedMessage)
        return {false, Failure{kReminderConnectFailed}};
    return {false, std::nullopt};
}

// The selected numbers of the members by the year of their reminded day, each once.
Result<QMap<int, QStringList>> due_numbers(StoreSession& session, const ReminderRequests& kind, const QDate& today) {
    const auto members = request_record_set(session, kind.members);
    if (!members)
        return std::unexpected(members.error());
    QMap<int, QStringList> by_year;
    for (int row = 0; row < members->record_count(); ++row) {
        const QString number = mobile_number(members->field_of(row, member_columns::mobile));
        const QDate day = kind.day(members->field_of(row, kind.date_field), today);
        if (!number.isEmpty() && reminders::due(day, today) && !by_year[day.year()].contains(number))
            by_year[day.year()] << number;
    }
    return by_year;
}

// The years' records: last year's numbers dropped, this year's record asked for (and made when missing).
Result<void> prepare_years(StoreSession& session, const QDate& today) {
    WriteOperation drop(session);
    drop.add(command::drop_reminded_year, {{kYear, year_text(today.year() - 1)}});
    if (auto dropped = drop.commit(); !dropped)
        return dropped;
    const auto record = request_record_set(session, command::reminded_year, {{kYear, year_text(today.year())}});
    if (!record)
        return std::unexpected(record.error());
    if (!record->field(QStringLiteral("日期")).isEmpty())
        return {};
    WriteOperation create(session);
    create.add(command::create_reminded_year, {{kYear, year_text(today.year())}});
    return create.commit();
}

// Records the year's new numbers and queues their messages as one operation.
Result<int> remind_year(StoreSession& session, const ReminderRequests& kind, const QString& full_text, int year,
                        const QStringList& due) {
    const auto reminded = request_record_set(session, kind.reminded, {{kYear, year_text(year)}});
    if (!reminded)
        return std::unexpected(reminded.error());
    const QStringList old_numbers = reminded->field(kind.reminded_field).split(u',', Qt::SkipEmptyParts);
    const QSet<QString> known(old_numbers.begin(), old_numbers.end());
    QStringList fresh;
    for (const QString& number : due)
        if (!known.contains(number))
            fresh << number;
    if (fresh.isEmpty())
        return 0;
    WriteOperation operation(session);
    operation.add(kind.add_reminded, {{kNumbers, join_mobile_numbers(fresh)}, {kYear, year_text(year)}});
    operation.add(command::send_reminder,
                  {{QStringLiteral("短信内容"), percent_encode(full_text, false, true)}, {kNumbers, join_mobile_numbers(fresh)}});
    if (auto sent = operation.commit(); !sent)
        return std::unexpected(sent.error());
    return int(fresh.size());
}

// One kind: its text, the due members, the years' records and the sending; adds to `queued`.
Step remind_kind(StoreSession& session, const ReminderRequests& kind, const QDate& today, int& queued) {
    const auto balance = request_record_set(session, command::remaining_messages);
    if (!balance)
        return stop_on(balance.error());
    const auto texts = request_record_set(session, kind.text);
    if (!texts)
        return stop_on(texts.error());
    const QString content = texts->field(kind.content_field), signature = texts->field(kind.signature_field);
    const QString full_text = message_preview(signature, content);
    const double quota = text_to_number(balance->field(QStringLiteral("短信条数")));
    if (content.isEmpty() || signature.isEmpty() || quota - text_message_count(full_text) < -0.0000001)
        return {};
    const auto due = due_numbers(session, kind, today);
    if (!due)
        return stop_on(due.error());
    if (auto prepared = prepare_years(session, today); !prepared)
        return stop_on(prepared.error());
    for (auto year = due->cbegin(); year != due->cend(); ++year) {
        const auto sent = remind_year(session, kind, full_text, year.key(), year.value());
        if (!sent)
            return stop_on(sent.error());
        queued += *sent;
    }
    return {};
}
} // namespace

namespace reminders {

QDate next_birthday(const QString& birthday_text, const QDate& today) {
    static const QRegularExpression month_day(QStringLiteral("([0-9]{1,2})月([0-9]{1,2})日"));
    const QRegularExpressionMatch match = month_day.match(birthday_text);
    if (!match.hasMatch())
        return {};
    const int month = match.captured(1).toInt(), day = match.captured(2).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    // A day the month lacks that year (29 February) falls on the month's last day.
    const auto in_year = [&](int year) {
        const QDate first(year, month, 1);
        return first.addDays(std::min(day, first.daysInMonth()) - 1);
    };
    const QDate this_year = in_year(today.year());
    return this_year >= today ? this_year : in_year(today.year() + 1);
}

QDate expiry_day(const QString& expiry_text) {
    const QDateTime when = text_to_date_time(expiry_text);
    return when.date();
}

bool due(const QDate& day, const QDate& today) {
    if (!day.isValid())
        return false;
    const qint64 days = today.daysTo(day);
    return days >= 1 && days <= kDaysAhead;
}

Result<int> send(StoreSession& session, const QDate& today) {
    if (session.offline)
        return 0;
    int queued = 0;
    for (const ReminderRequests* kind : {&kBirthday, &kExpiry}) {
        if (!connect_server())
            return failure(kReminderConnectFailed);
        const Step step = remind_kind(session, *kind, today, queued);
        if (step.failed) {
            disconnect_server();
            return std::unexpected(*step.failed);
        }
        if (!step.go_on)
            break;
    }
    disconnect_server();
    return queued;
}

} // namespace reminders
