#pragma once
// The store's group-buy codes (团购明细表): a code recorded once, on the server (add_group_buy_code) and in
// the local table, and the codes of the details window's queries with their count and amount per
// platform.
#include "core/group_buy_rules.h"
#include "data/store_session.h"

#include <QList>
#include <optional>

struct GroupBuyCode {
    QString time;
    QString code;
    QString amount;
    QString platform; // 类型
    bool operator==(const GroupBuyCode&) const = default;
};

class WriteOperation;

struct PlatformTotal {
    int count = 0;
    double amount = 0;
};

namespace group_buys {

// A code as the entry window takes it: the platform, the code (trimmed) and the amount checked, and the
// code free in the store (online group_buy_search, offline the local table). Nothing is written: the
// code is recorded with the sale it pays, so a sale cancelled or refused leaves it free.
Result<GroupBuyCode> checked_free_code(StoreSession& session, const QString& platform, const QString& code,
                                                 const QString& amount);
// The code recorded in the sale's own operation (add_group_buy_code; the server refuses the whole sale
// when another one took the code meanwhile, and offline the local table is asked first); the local row
// follows once applied or queued. The time is taken now. Nothing to do without a code.
Result<void> add_code(WriteOperation& operation, const std::optional<GroupBuyCode>& code);

// Online the server's rows (group_buy_day for one day, group_buy_range a date range, group_buy_platform
// one platform, group_buy_search one code), offline the store's local rows kept by the same rule; in row
// order.
Result<QList<GroupBuyCode>> codes(StoreSession& session, const GroupBuyFilter& filter);
// In group_buy_platforms() order; other 类型 count nowhere, an amount that is no number adds 0.
QList<PlatformTotal> platform_totals(const QList<GroupBuyCode>& codes);

} // namespace group_buys
