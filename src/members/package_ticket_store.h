#pragma once
// The store's package tickets: rows of 项目设置表 with a ticket name, amount and included items, kept on the
// server and mirrored in the local table file. Online only: the list (package_tickets), the adding
// (add_package_ticket) and deleting (delete_package_ticket) under the manager password, each with its log
// line.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PackageTicket {
    QString name;   // 套票名称
    QString amount; // 套票金额
    QString items;  // 套票包含项目: item names, each followed by "丨"
    bool operator==(const PackageTicket&) const = default;
};

namespace package_tickets {

// The names, each followed by "丨".
QString items_text(const QStringList& item_names);

Result<QList<PackageTicket>> list(StoreSession& session);
// The ticket and the log line "增加套票:"; the local record (name, amount, items) follows once the
// server took it.
Result<void> add(StoreSession& session, const PackageTicket& ticket);
// The store's tickets of that name and amount, with the log line "删除套票:"; then the local records of
// the store with that name and amount.
Result<void> remove(StoreSession& session, const PackageTicket& ticket);

} // namespace package_tickets
