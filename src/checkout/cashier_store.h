#pragma once
// The service cashier's data: what it sells (service items, package tickets, vouchers of 项目设置表),
// the sale file "项目.ini" the tiles keep, and the walk-in sale booked as one operation.
#include "core/result.h"
#include "data/store_session.h"
#include "sales/group_buy_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CashierItem {
    QString name;
    QString price; // the discounted price the tile shows
};

// A package ticket or a voucher: listed as name, one blank, amount and "￥".
struct CashierEntry {
    QString name;
    QString amount;
    QString text() const { return name + QStringLiteral(" ") + amount + QStringLiteral("￥"); }
};

struct CashierLists {
    QList<CashierItem> items;
    QList<CashierEntry> tickets;
    QList<CashierEntry> vouchers;
};

struct SaleLine {
    QString name;
    QString count;
    QString amount;
};

struct CashierSale {
    QList<SaleLine> lines;
    std::optional<CashierEntry> ticket;
    std::optional<CashierEntry> voucher;
    QString trial_card; // empty: none used
    QString due;
    QString method; // "现金", "刷卡", "支付宝", "微信", "团购"; empty for a sale of 0
    std::optional<GroupBuyCode> group_buy; // the code that pays a group-buy sale, recorded with it
};

// A received amount that is no number, as in every window that takes money.
inline const QString kMalformedAmount = QStringLiteral("金额输入错误！");

namespace cashier {

// List price × discount ÷ 10 to one decimal, halves away from zero; a text that is no number counts 0.
QString tile_price(const QString& price, const QString& discount);

// The service items with their shown prices: online cashier_items, offline the store's local rows; in row
// order.
Result<QList<CashierItem>> load_service_items(StoreSession& session);

// Online the server's rows (cashier_items, cashier_tickets, cashier_vouchers), offline the store's rows of
// the local 项目设置表; in row order. No items: no tickets or vouchers are read either.
Result<CashierLists> load_lists(StoreSession& session);

// The sale file "项目.ini" of the program folder: section "项目" holds each item's count, "金额" its
// amount, by item name.
QString sale_file_path();
bool record_sale_item(const QString& name, int count, const QString& amount);
void clear_sale_file();

// The items of the sale file counted above 0, in file order.
QList<SaleLine> read_sale_lines();

// Σ items + quick amounts + ticket − voucher, never below 0.
double sale_due(double items_and_quick_amounts, const std::optional<CashierEntry>& ticket,
                const std::optional<CashierEntry>& voucher);

// The refusal of the settle step's inputs, in the order they are checked; nullopt when they do.
std::optional<QString> sale_refusal(const QString& received, double due, const QString& method, bool items_loaded);
// The change for the amount received: empty while that is no number.
QString change_text(const QString& received, double due);

// "name  X count次  amount元\r\n" per line, then "使用套票:" + ticket and "使用体验卡:" + card when used.
QString sale_lines_text(const CashierSale& sale);

// Books the sale as one operation: the day line, the method's takings with its detail line, walk_in_takings,
// the voucher (voucher_takings) and trial card (trial_card_takings), and the four log lines; the local rows
// once applied or queued. The ticket's contents (ticket_contents, offline the local row) come back for the
// receipt. On a failure nothing was booked.
Result<QString> settle_sale(StoreSession& session, const CashierSale& sale);

} // namespace cashier
