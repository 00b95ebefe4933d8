/*
 * Loads what the cashier can sell, keeps the chosen items in an ini file and books a walk-in sale.
 * Loading goes through named_rows, which gives rows of the same shape from the server and from the
 * local table. settle_sale reads the ticket's contents first, then gathers the group-buy code, the
 * booking, the voucher and trial card uses and the log lines in one WriteOperation and commits it.
 * Settling works on the CashierSale it is given and does not call clear_sale_file.
 */
#include "checkout/cashier_store.h"

#include "core/ini_file.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "data/local_rows.h"
#include "data/operation_log.h"
#include "data/server_link.h"
#include "sales/booking_store.h"

#include <QScopeGuard>
#include <cmath>

namespace {
// Slack for comparing amounts held as doubles. 0.1 + 0.2 comes out slightly above 0.3, so an exact
// comparison would refuse a received "0.3" as too little.
constexpr double kTolerance = 0.0000001;
const QString kCountSection = QStringLiteral("项目");
const QString kAmountSection = QStringLiteral("金额");
// load_service_items reads these by position: name, price, discount.
const QStringList kItemFields{item_columns::item_name, item_columns::item_price, item_columns::item_discount};
const QString kBreak = QStringLiteral("\r\n");

// The rows of the first field not empty, online from the command, offline from the local table.
Result<QList<QStringList>> named_rows(StoreSession& session, int command, const QStringList& fields) {
    QList<QStringList> rows;
    if (session.offline) {
        auto local = read_local_rows(table_names::item_settings, fields, store_filter(session));
        if (!local)
            return std::unexpected(local.error());
        rows = *local;
    } else {
        auto reply = request_record_set(session, command);
        if (!reply)
            return std::unexpected(reply.error());
        // Fields are taken in the order of the list, so callers can use the same positions for
        // online and offline rows.
        for (int i = 0; i < reply->record_count(); ++i) {
            QStringList row;
            for (const QString& field : fields)
                row << reply->field_of(i, field);
            rows << row;
        }
    }
    // The first field must therefore be the name. Offline, items, tickets and vouchers come from
    // the same table, and a row without a ticket name, for example, drops out of the ticket list
    // here.
    rows.removeIf([](const QStringList& row) { return row.value(0).isEmpty(); });
    return rows;
}

Result<QList<CashierEntry>> entries(StoreSession& session, int command, const QStringList& fields) {
    const auto rows = named_rows(session, command, fields);
    if (!rows)
        return std::unexpected(rows.error());
    QList<CashierEntry> list;
    // Expects two fields, the name before the amount.
    for (const QStringList& row : *rows)
        list << CashierEntry{row[0], row[1]};
    return list;
}

// Online the server's answer (ticket_contents) on the operation's connection, offline the last matching local
// row.
Result<QString> ticket_contents(StoreSession& session, const CashierEntry& ticket) {
    if (session.offline) {
        const auto rows =
            read_local_rows(table_names::item_settings, {item_columns::ticket_items},
                            store_filter(session, {{item_columns::ticket_name, ticket.name},
                                                   {item_columns::ticket_amount, ticket.amount}}));
        if (!rows)
            return std::unexpected(rows.error());
        // Name and amount may match several rows, of which the last counts. No match gives an
        // empty text, not an error: the sale goes on and the receipt lists no contents.
        return rows->isEmpty() ? QString() : rows->last().first();
    }
    const auto reply = request_record_set(
        session, command::ticket_contents,
        {{item_columns::ticket_name, ticket.name}, {item_columns::ticket_amount, ticket.amount}});
    if (!reply)
        return std::unexpected(reply.error());
    return reply->field_of(0, item_columns::ticket_items);
}

// The log line of a use: the server's action with ":", the local one with "-".
void add_use_log(WriteOperation& operation, const QString& use, const QString& what, const QString& amount,
                 const QString& method) {
    // For use "使用套票" and what "A" the server gets "使用套票:A" and the local row "使用套票-A"; paid in
    // cash, the last text is "使用套票/现金".
    add_operation_log(operation, use + QStringLiteral(":") + what, use + QStringLiteral("-") + what, amount,
                      use + QStringLiteral("/") + method, LocalLogRow::always);
}
} // namespace

namespace cashier {

QString tile_price(const QString& price, const QString& discount) {
    // The discount counts in tenths: a price of 33 at 8.8 is 29.04, shown as 29. An empty discount
    // counts as 0 and makes the price 0.
    const double value = text_to_number(price) * text_to_number(discount) / 10;
    return number_to_text(std::round(value * 10) / 10);
}

// Leaves the server connection as it is; within load_lists the guard there closes it.
Result<QList<CashierItem>> load_service_items(StoreSession& session) {
    const auto rows = named_rows(session, command::cashier_items, kItemFields);
    if (!rows)
        return std::unexpected(rows.error());
    QList<CashierItem> items;
    for (const QStringList& row : *rows)
        items << CashierItem{row[0], tile_price(row[1], row[2])};
    return items;
}

Result<CashierLists> load_lists(StoreSession& session) {
    // Set up before the first request, so that the early returns close the connection too.
    const auto disconnect = qScopeGuard([&session] {
        if (!session.offline)
            disconnect_server();
    });
    CashierLists lists;
    const auto items = load_service_items(session);
    if (!items)
        return std::unexpected(items.error());
    lists.items = *items;
    if (lists.items.isEmpty())
        return lists;
    const auto tickets =
        entries(session, command::cashier_tickets, {item_columns::ticket_name, item_columns::ticket_amount});
    if (!tickets)
        return std::unexpected(tickets.error());
    lists.tickets = *tickets;
    const auto vouchers = entries(session, command::cashier_vouchers,
                                  {item_columns::voucher_name, item_columns::voucher_amount});
    if (!vouchers)
        return std::unexpected(vouchers.error());
    lists.vouchers = *vouchers;
    return lists;
}

QString sale_file_path() { return program_folder() + QStringLiteral("/项目.ini"); }

bool record_sale_item(const QString& name, int count, const QString& amount) {
    // read_sale_lines joins the two sections by the item's name, so both entries use the same key.
    // The amount is not written when writing the count fails.
    return set_ini_value(sale_file_path(), kCountSection, name, QString::number(count))
           && set_ini_value(sale_file_path(), kAmountSection, name, amount);
}

void clear_sale_file() { (void)delete_ini_sections(sale_file_path(), {kCountSection, kAmountSection}); }

QList<SaleLine> read_sale_lines() {
    QList<SaleLine> lines;
    const QString path = sale_file_path();
    // The count section decides which items there are. An item set back to 0 keeps its key in the
    // file but gives no line, and a missing amount reads as "0".
    for (const QString& name : list_ini_section_keys(path, kCountSection)) {
        const QString count = ini_value(path, kCountSection, name, QStringLiteral("0"));
        if (text_to_number(count) > kTolerance)
            lines << SaleLine{name, count, ini_value(path, kAmountSection, name, QStringLiteral("0"))};
    }
    return lines;
}

double sale_due(double items_and_quick_amounts, const std::optional<CashierEntry>& ticket,
                const std::optional<CashierEntry>& voucher) {
    double due = items_and_quick_amounts;
    if (ticket)
        due += text_to_number(ticket->amount);
    if (voucher)
        due -= text_to_number(voucher->amount);
    // Items of 30 with a ticket of 100 and a voucher of 50 give 80. Items of 30 with the voucher
    // alone would give -20 and count as 0, as does a rounding remainder below the tolerance.
    return due < kTolerance ? 0 : due;
}

std::optional<QString> sale_refusal(const QString& received, double due, const QString& method, bool items_loaded) {
    // Comes first because the later checks compare the number.
    const std::optional<double> amount = number_from_text(received);
    if (!amount)
        return kMalformedAmount;
    if (*amount < -kTolerance)
        return QStringLiteral("收款金额不能小于0！");
    if (!items_loaded)
        return QStringLiteral("您还没有设置任何项目，请移步系统设置-项目设置！");
    // A sale that a voucher covers in full has nothing due and needs no method; settling then
    // books it without one.
    if (due > kTolerance && method.isEmpty())
        return QStringLiteral("请选择收银方式！");
    if (*amount < due - kTolerance)
        return QStringLiteral("收款金额不足！");
    return std::nullopt;
}

QString change_text(const QString& received, double due) {
    const std::optional<double> amount = number_from_text(received);
    // Negative while too little has been received: 50 against 80 due gives -30.
    return amount ? number_to_text(*amount - due) : QString();
}

QString sale_lines_text(const CashierSale& sale) {
    QString text;
    for (const SaleLine& line : sale.lines)
        text += line.name + QStringLiteral("  X ") + line.count + QStringLiteral("次  ") + line.amount
                + QStringLiteral("元") + kBreak;
    // The ticket and trial card parts add no line break; cashier_receipt_text puts one after the
    // whole text.
    if (sale.ticket)
        text += QStringLiteral("使用套票:") + sale.ticket->text();
    if (!sale.trial_card.isEmpty())
        text += QStringLiteral("使用体验卡:") + sale.trial_card;
    return text;
}

namespace {
Result<QString> settle_cashier_sale_on_road(StoreSession& session, const CashierSale& sale) {
    // Closes the connection on every way out, failures included.
    const auto disconnect = qScopeGuard([&session] {
        if (!session.offline)
            disconnect_server();
    });
    QString contents;
    // Done before the operation is built, so a ticket whose contents cannot be read ends the sale
    // with nothing added.
    if (sale.ticket) {
        const auto found = ticket_contents(session, *sale.ticket);
        if (!found)
            return std::unexpected(found.error());
        contents = *found;
    }
    WriteOperation operation(session);
    // Shares the operation with the takings, so the code is recorded together with the sale it
    // pays for.
    if (auto recorded = group_buys::add_code(operation, sale.group_buy); !recorded)
        return std::unexpected(recorded.error());
    const QDate today = QDate::currentDate();
    const bool paid = text_to_number(sale.due) > kTolerance;
    // A sale of 0 is still booked for the day, but with no payment method.
    const Booking booking{.method = paid ? bookings::payment_method_from_text(sale.method) : std::nullopt,
                          .amount = sale.due,
                          .date = today,
                          .commands = kSaleTakings,
                          .walk_in = true};
    if (auto booked = bookings::add(operation, booking); !booked)
        return std::unexpected(booked.error());
    if (sale.ticket)
        add_use_log(operation, QStringLiteral("使用套票"), sale.ticket->name, sale.ticket->amount, sale.method);
    if (sale.voucher) {
        // Takes the voucher's full amount, also where it exceeds the price: a voucher of 50 on a
        // sale of 30 passes 50.
        bookings::add_voucher_use(operation, sale.voucher->amount, today);
        add_use_log(operation, QStringLiteral("使用代金券"), sale.voucher->name, sale.voucher->amount, sale.method);
    }
    if (!sale.trial_card.isEmpty()) {
        bookings::add_trial_card_use(operation, today);
        // Logged with "0", because a trial card does not enter into the amount due.
        add_use_log(operation, QStringLiteral("使用体验卡"), sale.trial_card, QStringLiteral("0"), sale.method);
    }
    // Added for each sale, whatever was used, with the item lines as its text and the amount due
    // as its sum.
    add_use_log(operation, QStringLiteral("非会员消费"), sale_lines_text(sale), sale.due, sale.method);
    if (auto committed = operation.commit(); !committed)
        return std::unexpected(committed.error());
    return contents;
}
} // namespace

Result<QString> settle_sale(StoreSession& session, const CashierSale& sale) {
    // Each run of the lambda builds its own WriteOperation and looks at session.offline again, so
    // nothing carries over from an earlier run.
    return run_with_offline_fallback(session, [&] { return settle_cashier_sale_on_road(session, sale); });
}

} // namespace cashier
