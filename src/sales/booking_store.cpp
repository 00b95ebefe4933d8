/*
 * Puts the takings of a sale, a voucher, a trial card or the float into a WriteOperation, and
 * keeps the local day line in step with them. Each function adds its server commands at once and
 * registers the local change with after_commit, so the local figures move only after the writes
 * have gone through or been queued. The local change reads the store's line of the day, works out
 * new values from the old ones and writes them back. Callbacks hold the session by reference, so
 * it must outlive the operation.
 */
#include "sales/booking_store.h"

#include "core/date_text.h"
#include "core/number_text.h"
#include "data/local_rows.h"

namespace {
// The takings commands' amount.
const QString kAmountField = QStringLiteral("金额");
const QString kGoodsAmountField = QStringLiteral("商品金额"); // only the goods takings carry it

// A field of the day line and what to add to it.
struct DayLineAddition {
    QString field;
    // 1 for a count column, the money for a sum column.
    double amount;
};

// The same filter finds the line for reading and for changing, so both steps reach the same row.
QList<FieldValue> day_filter(const StoreSession& session, const QString& day) {
    return store_filter(session, {{account_columns::date, day}});
}

Result<bool> local_day_line_exists(const StoreSession& session, const QString& day) {
    const auto rows =
        read_local_rows(table_names::accounts, {account_columns::date}, day_filter(session, day));
    // A failed read is passed on as an error and not taken as "no line", which would make
    // add_day_line ask for a new one.
    if (!rows)
        return std::unexpected(rows.error());
    return !rows->isEmpty();
}

// The local step: finds (or appends) the store's line of the day in the local 账目数据 and gives the
// fields their new values, each made from the old one. It runs once the writes were applied or queued,
// which a local table that cannot be written does not undo.
void change_local_day_line(const StoreSession& session, const QString& day, const QStringList& fields,
                           const std::function<QString(qsizetype, const QString&)>& new_value) {
    auto rows = read_local_rows(table_names::accounts, fields, day_filter(session, day));
    // Without the old values no new ones can be made, so the table is left as it is.
    if (!rows)
        return;
    if (rows->isEmpty()) {
        if (!append_local_row(table_names::accounts,
                              new_store_row(session, table_names::accounts, {{account_columns::date, day}})))
            return;
        // Stands in for the line just appended: one empty text per field, so first() below is
        // valid and the new values start from empty cells.
        rows->append(QStringList(fields.size()));
    }
    QList<FieldValue> changed;
    // new_value gets the field's index and its old text. All values are worked out from the row as
    // it was read and then written together.
    for (qsizetype i = 0; i < fields.size(); ++i)
        changed << FieldValue{fields[i], new_value(i, rows->first()[i])};
    (void)modify_local_rows(table_names::accounts, day_filter(session, day), changed);
}

void raise_local_day_line(const StoreSession& session, const QString& day,
                          const QList<DayLineAddition>& additions) {
    // Built in the order of the additions, so that index i in the callback means the same entry in
    // both lists. Each field may appear only once: a second entry would also start from the old
    // value, and the first amount would be lost.
    QStringList fields;
    for (const DayLineAddition& addition : additions)
        fields << addition.field;
    // With 120 in the cell and an addition of 30 the new value is 150. Capturing by reference is
    // enough, as the callback runs before this function returns.
    change_local_day_line(session, day, fields, [&additions](qsizetype i, const QString& old) {
        return number_to_text(text_to_number(old) + additions[i].amount);
    });
}

// Today's line made sure of by create_day_line. Online it goes in unasked: the server leaves a line that
// is there as it is. Offline only when the local table has none.
Result<void> add_day_line(WriteOperation& operation, const QString& day) {
    if (operation.session().offline) {
        const auto exists = local_day_line_exists(operation.session(), day);
        if (!exists)
            return std::unexpected(exists.error());
        if (*exists)
            return {};
    }
    operation.add(command::create_day_line, {{account_columns::date, day}});
    return {};
}

void add_detail_line(WriteOperation& operation, PaymentMethod method, const QString& amount) {
    // Only Alipay and WeChat payments have a detail line; cash, card and group-buy add nothing.
    if (method != PaymentMethod::alipay && method != PaymentMethod::wechat)
        return;
    const bool alipay = method == PaymentMethod::alipay;
    // Taken once, so the server's line and the local row carry the same time.
    const QString when = time_text();
    namespace p = payment_detail_columns;
    operation.add(alipay ? command::alipay_detail : command::wechat_detail,
                  {{p::time, when}, {p::amount, amount}});
    const QStringList row =
        new_store_row(operation.session(), table_names::alipay_wechat,
                      {{p::time, when},
                       {p::amount, amount},
                       {p::kind, alipay ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付")}});
    // The row is captured by value because the callback runs after this function has returned. The
    // result of the append is dropped: a local failure does not undo the payment.
    operation.after_commit([row] { (void)append_local_row(table_names::alipay_wechat, row); });
}
} // namespace

namespace bookings {

const QStringList& payment_method_texts() {
    // The position of a text is the number of its PaymentMethod, so the order here must follow the
    // enum: 支付宝 stands at index 2 and is read back as PaymentMethod(2).
    static const QStringList texts{QStringLiteral("现金"), QStringLiteral("刷卡"), QStringLiteral("支付宝"),
                                   QStringLiteral("微信"), QStringLiteral("团购")};
    return texts;
}

std::optional<PaymentMethod> payment_method_from_text(const QString& text) {
    const qsizetype index = payment_method_texts().indexOf(text);
    // The text must match exactly; an unknown one gives no method instead of a default.
    return index < 0 ? std::nullopt : std::optional(PaymentMethod(index));
}

// The parts of a booking are independent: payment method, goods sale, new member, walk-in and
// member sale each add their own fields. A goods sale of 50 in cash raises the cash count by 1,
// the cash sum by 50 and the goods sales by 50.
Result<void> add(WriteOperation& operation, const Booking& booking) {
    StoreSession& session = operation.session();
    const QString day = date_text(booking.date);
    // Comes first, so the day line is asked for ahead of the takings that go into it, and a failed
    // local check returns before any takings are added.
    if (auto made = add_day_line(operation, day); !made)
        return made;
    QList<DayLineAddition> additions;
    if (booking.method) {
        // The method's number selects both the command and the pair of local columns, so those
        // tables must follow the enum's order too.
        operation.add(booking.commands[size_t(*booking.method)], {{kAmountField, booking.amount},
                                                                  {kGoodsAmountField, booking.amount},
                                                                  {account_columns::date, day}});
        const auto& fields = account_columns::payment_method_fields()[size_t(*booking.method)];
        additions << DayLineAddition{fields.count, 1} << DayLineAddition{fields.sum, text_to_number(booking.amount)};
    } else if (booking.goods_sale) {
        // Reached only without a payment method. With one, the goods amount travels in the
        // method's own command, and sending this as well would be a second booking of it.
        operation.add(command::member_goods_takings,
                      {{kAmountField, booking.amount}, {account_columns::date, day}});
    }
    // Applies with or without a payment method, as the local goods column is raised in both cases.
    if (booking.goods_sale)
        additions << DayLineAddition{account_columns::goods_sales, text_to_number(booking.amount)};
    if (booking.new_member)
        additions.prepend({account_columns::new_members, 1});
    if (booking.walk_in) {
        operation.add(command::walk_in_takings,
                      {{kAmountField, booking.amount}, {account_columns::date, day}});
        additions << DayLineAddition{account_columns::walk_in_count, 1}
                  << DayLineAddition{account_columns::walk_in_sum, text_to_number(booking.amount)};
    }
    // An empty total means that there is no member sale to book. The total is a figure of its own
    // and may differ from the booking's amount.
    if (!booking.member_sale_total.isEmpty()) {
        operation.add(command::member_sale_takings,
                      {{kAmountField, booking.member_sale_total}, {account_columns::date, day}});
        additions << DayLineAddition{account_columns::member_sale_count, 1}
                  << DayLineAddition{account_columns::member_sale_sum,
                                     text_to_number(booking.member_sale_total)};
    }
    // The day and the additions are captured by value, since both are locals that are gone when
    // the callback runs.
    operation.after_commit([&session, day, additions] { raise_local_day_line(session, day, additions); });
    if (booking.method)
        add_detail_line(operation, *booking.method, booking.amount);
    return {};
}

void add_voucher_use(WriteOperation& operation, const QString& amount, const QDate& date) {
    const QString day = date_text(date);
    operation.add(command::voucher_takings, {{kAmountField, amount}, {account_columns::date, day}});
    StoreSession& session = operation.session();
    // A voucher of 30 on a line with 2 vouchers and a sum of 60 leaves 3 and 90.
    const QList<DayLineAddition> additions{{account_columns::voucher_count, 1},
                                           {account_columns::voucher_sum, text_to_number(amount)}};
    operation.after_commit([&session, day, additions] { raise_local_day_line(session, day, additions); });
}

// A trial card has no amount: only the day's count goes up by 1.
void add_trial_card_use(WriteOperation& operation, const QDate& date) {
    const QString day = date_text(date);
    operation.add(command::trial_card_takings, {{account_columns::date, day}});
    StoreSession& session = operation.session();
    operation.after_commit([&session, day] {
        raise_local_day_line(session, day, {{account_columns::trial_cards, 1}});
    });
}

Result<void> add_float_cash(WriteOperation& operation, const QString& amount, const QDate& date) {
    const QString day = date_text(date);
    // As in add, the line is made sure of before the command that sets a value in it.
    if (auto made = add_day_line(operation, day); !made)
        return made;
    operation.add(command::set_float_cash, {{kAmountField, amount}, {account_columns::date, day}});
    StoreSession& session = operation.session();
    operation.after_commit([&session, day, amount] {
        // The float is replaced, not raised: with 200 in the cell and an amount of 300 the line
        // holds 300. The callback therefore ignores the old text, and repeating it gives the same
        // result.
        change_local_day_line(session, day, {account_columns::float_cash},
                              [&amount](qsizetype, const QString&) { return amount; });
    });
    return {};
}

} // namespace bookings
