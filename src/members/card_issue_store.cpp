#include "members/card_issue_store.h"

#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/message_count.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"
#include "sales/member_store.h"

namespace {
const QString kIssueFailedMessage = QStringLiteral("会员办理失败！");

// The member row by field name, as the local table holds it; add_member takes the fields it names.
QList<FieldValue> member_values(const StoreSession& session, const CardIssueInput& in,
                                const IssuedCard& dates, const QString& photo_name) {
    namespace m = member_columns;
    return {{m::card_number, in.card_number},
            {m::name, in.customer_name},
            {m::mobile, in.mobile},
            {m::birthday, in.birthday},
            {m::receptionist, in.reception_staff},
            {m::remark, in.remark},
            {m::card_password, members::card_password_text(in.card_password)},
            {m::card_name, in.card_name},
            {m::card_kind, in.card_kind},
            {m::card_price, in.amount},
            {m::issue_date, dates.issue_date},
            {m::expiry_date, dates.expiry_date},
            {m::in_store_discount, in.in_store_discount},
            {m::items, in.included_items},
            {m::balance, card_issues::opening_balance(in.card_kind, in.price)},
            {m::state, QStringLiteral("正常")},
            {m::points, QStringLiteral("0")},
            {m::issuer, session.operator_name},
            {m::photo, photo_name}};
}

// The server sets 状态 and 积分 itself.
void add_member_record(WriteOperation& operation, const CardIssueInput& in, const IssuedCard& dates,
                       const QString& photo_name) {
    const QList<FieldValue> values = member_values(operation.session(), in, dates, photo_name);
    NamedFields fields;
    for (const FieldValue& value : values)
        fields.insert(value.field, value.value);
    operation.add(command::add_member, fields);
    const QStringList row = new_store_row(operation.session(), table_names::members, values);
    operation.after_commit([row] { (void)append_local_row(table_names::members, row); });
}

void add_log_line(WriteOperation& operation, const CardIssueInput& in) {
    const QString tail =
        in.card_kind + QStringLiteral(" 卡号:") + in.card_number + QStringLiteral(" 办卡价格:") + in.amount;
    add_operation_log(operation, QStringLiteral("新增会员卡:") + tail, QStringLiteral("新增会员卡-") + tail,
                      in.amount, QStringLiteral("办理会员/") + in.payment_method, LocalLogRow::always);
}

// Online only. A quota or settings read that fails leaves the message out, not the card.
void add_welcome_message(WriteOperation& operation, const CardIssueInput& in) {
    StoreSession& session = operation.session();
    const auto quota = request_record_set(session, command::remaining_messages);
    if (!quota)
        return;
    const double remaining = text_to_number(quota->field_of(0, QStringLiteral("短信条数")));
    const auto settings = request_record_set(session, command::welcome_settings);
    if (!settings)
        return;
    const QString welcome = settings->field_of(0, reminder_columns::welcome);
    const QString signature = settings->field_of(0, QStringLiteral("会员办理提醒签名"));
    const QString message = message_preview(signature, welcome);
    if (welcome.isEmpty() || signature.isEmpty() || remaining < text_message_count(message))
        return;
    operation.add(command::send_message, {{QStringLiteral("短信内容"), percent_encode(message, false, true)},
                                          {QStringLiteral("手机号"), in.mobile}});
}

// Online the server refuses a taken number when the member record arrives.
Result<void> check_card_number_free(StoreSession& session, const QString& card_number) {
    if (!session.offline)
        return {};
    const auto taken = members::card_number_taken(session, card_number);
    if (!taken)
        return std::unexpected(taken.error());
    return *taken ? failure(kDuplicateCardMessage) : Result<void>();
}
} // namespace

namespace card_issues {

Result<QString> expiry_date(const QDate& issue_date, const QString& months) {
    const std::optional<int> whole = term_months(months);
    if (!whole)
        return failure(kTermWrongMessage);
    return date_text(issue_date.addMonths(*whole));
}

QString opening_balance(const QString& card_kind, const QString& price) {
    return card_kind == QStringLiteral("储值卡") ? price : QStringLiteral("0");
}

namespace {
Result<IssuedCard> record_card_issue_on_road(StoreSession& session, const CardIssueInput& input,
                                             const QString& photo_name) {
    const auto method = bookings::payment_method_from_text(input.payment_method);
    if (!method)
        return failure(QStringLiteral("请选择收款方式！"));
    if (auto free = check_card_number_free(session, input.card_number); !free)
        return std::unexpected(free.error());
    const QDate issue_date = input.issue_date.isValid() ? input.issue_date : QDate::currentDate();
    const auto expiry = expiry_date(issue_date, input.months);
    if (!expiry)
        return std::unexpected(expiry.error());
    const IssuedCard dates{date_text(issue_date), *expiry};
    WriteOperation operation(session);
    add_member_record(operation, input, dates, photo_name);
    add_log_line(operation, input);
    if (auto booked = bookings::add(operation, {*method, input.amount, issue_date, kCardIssueTakings, true});
        !booked)
        return std::unexpected(booked.error());
    if (!session.offline)
        add_welcome_message(operation, input);
    if (auto committed = operation.commit(); !committed)
        return failure(committed.error().message.isEmpty() ? kIssueFailedMessage : committed.error().message);
    return dates;
}
} // namespace

Result<IssuedCard> record(StoreSession& session, const CardIssueInput& input,
                          const QString& photo_name) {
    return run_with_offline_fallback(session, [&] { return record_card_issue_on_road(session, input, photo_name); });
}

} // namespace card_issues
