/*
 * Books a sale's takings into a WriteOperation that the caller owns and commits. add_booking first
 * has add_day_account_line add the creation of a missing day line, then adds the takings command
 * that raises it, and last the detail line. Local tables are not touched while the booking is
 * being added, except for reading in offline mode; their changes are registered with after_commit.
 * The offline lookup and the local update share go_to_local_day_line, which leaves the found row
 * current for the code that follows.
 */
#include "checkout/booking.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/table_definitions.h"

namespace {
const QString kDateField = QStringLiteral("日期");

// The day line's count and sum fields of each payment method, in PaymentMethod order.
struct MethodFields {
    QString count;
    QString sum;
};
// Indexed by the enum's number, so the order and the number of rows must follow PaymentMethod:
// alipay is 2 and gives 支付宝笔数 and 支付宝金额.
const MethodFields kMethodFields[] = {
    {QStringLiteral("现金笔数"), QStringLiteral("现金金额")},
    {QStringLiteral("pos笔数"), QStringLiteral("pos金额")},
    {QStringLiteral("支付宝笔数"), QStringLiteral("支付宝金额")},
    {QStringLiteral("微信笔数"), QStringLiteral("微信金额")},
    {QStringLiteral("团购笔数"), QStringLiteral("团购金额")},
};

// Opens the local table, leaving the day line of the current store current; false when there is none.
bool go_to_local_day_line(LocalTable& table, const QString& date) {
    // A table that cannot be opened gives the same false as one without the line;
    // raise_local_day_line tells them apart with is_open().
    if (!table.open(local_table_path(table_names::accounts), table_password()))
        return false;
    // The date alone does not identify the line, the row must pass is_store_record too. Returning
    // from inside the loop keeps that row current for field() and modify_field().
    for (bool more = table.go_to(1); more; more = table.skip())
        if (table.field(kDateField) == date && is_store_record(table))
            return true;
    return false;
}

bool local_day_line_exists(const QString& date) {
    LocalTable table;
    return go_to_local_day_line(table, date);
}

void add_detail_line(WriteOperation& operation, PaymentMethod method, const QString& amount) {
    // The other methods have no detail line, so nothing is added for them.
    if (method != PaymentMethod::alipay && method != PaymentMethod::wechat)
        return;
    const bool alipay = method == PaymentMethod::alipay;
    const RuntimeValues& values = runtime();
    // The time is read once, so the server command and the local row carry the same one.
    const QString a = values.store_account, s = values.store_name, when = time_text();
    operation.add(alipay ? 43 : 44, {a, s, when, amount, a, s});
    const QString type = alipay ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付");
    // Captures by value, because the lambda runs after this function's locals are gone.
    operation.after_commit([=] {
        LocalTable table;
        if (table.open(local_table_path(table_names::alipay_wechat), table_password()))
            table.append({when, amount, type, a, s});
    });
}
} // namespace

const QStringList& payment_method_texts() {
    static const QStringList texts{QStringLiteral("现金"), QStringLiteral("刷卡"), QStringLiteral("支付宝"),
                                   QStringLiteral("微信"), QStringLiteral("团购")};
    return texts;
}

std::optional<PaymentMethod> payment_method_from_text(const QString& text) {
    const qsizetype index = payment_method_texts().indexOf(text);
    // The position in the list is the enum's number: "微信" is at 3 and becomes
    // PaymentMethod::wechat.
    return index < 0 ? std::nullopt : std::optional(PaymentMethod(index));
}

bool add_day_account_line(WriteOperation& operation, const QDate& date) {
    const RuntimeValues& values = runtime();
    const QString day = date_text(date);
    bool exists = false;
    if (values.offline_mode) {
        exists = local_day_line_exists(day);
    } else {
        const auto reply = request_record_set(build_request_text(36, identity_fields() << day));
        if (!reply)
            return false;
        // An answer without a day line shows as an empty date field in record 0, which is not a
        // failure.
        exists = !reply->field_of(0, kDateField).isEmpty();
    }
    if (!exists)
        operation.add(37, {values.store_account, values.store_name, day, values.store_account, values.store_name});
    return true;
}

bool add_booking(WriteOperation& operation, const Booking& booking) {
    // On false nothing has been added to the operation yet.
    if (!add_day_account_line(operation, booking.date))
        return false;
    const RuntimeValues& values = runtime();
    const QString a = values.store_account, s = values.store_name, day = date_text(booking.date);
    // The method picks the command from the sale's own set: wechat is 3, so kSaleTakings gives 41
    // and kCardIssueTakings 201.
    operation.add(booking.commands[size_t(booking.method)], {a, s, booking.amount, a, s, day});
    const MethodFields& fields = kMethodFields[size_t(booking.method)];
    // The local counterpart of the command above: a sale of 88 by Alipay adds 1 to 支付宝笔数 and 88 to
    // 支付宝金额.
    QList<DayLineAddition> additions{{fields.count, 1}, {fields.sum, text_to_number(booking.amount)}};
    if (booking.new_member)
        additions.prepend({QStringLiteral("新增会员"), 1});
    // Copied out so that the lambda does not refer to the caller's booking when it runs.
    const QDate date = booking.date;
    operation.after_commit([=] { raise_local_day_line(date, additions); });
    add_detail_line(operation, booking.method, booking.amount);
    return true;
}

void raise_local_day_line(const QDate& date, const QList<DayLineAddition>& additions) {
    const QString day = date_text(date);
    LocalTable table;
    if (!go_to_local_day_line(table, day)) {
        // Still open means that the table was read and has no such line, so one is appended;
        // otherwise there is nothing to write to.
        if (!table.is_open())
            return;
        const RuntimeValues& values = runtime();
        // Has one empty text per table field. Just the date, account and store are filled, as the
        // loop below reads an empty count or sum as 0.
        QStringList row(table.field_names().size());
        row[table.field_names().indexOf(kDateField)] = day;
        row[table.field_names().indexOf(kAccountField)] = values.store_account;
        row[table.field_names().indexOf(kStoreField)] = values.store_name;
        if (!table.append(row))
            return;
    }
    // Works on the current row, whether found or just appended: a count of "12" with an addition
    // of 1 is written back as 13.
    for (const DayLineAddition& addition : additions)
        table.modify_field(addition.field,
                           number_to_text(text_to_number(table.field(addition.field)) + addition.amount));
}
