#pragma once
// The store's service items (rows of 项目设置表 with an item name): kept on the server, mirrored in
// the local table file for the offline cashier.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

struct ServiceItem {
    QString name;     // 项目名称
    QString price;    // 项目价格
    QString discount; // 项目折扣, in tenths: 10 is full price
};

namespace items {

// The server's list (item_list), in the order the items were made.
Result<QList<ServiceItem>> list(StoreSession& session);
// The item and its log line in one operation (the manager password approved it just before); the local
// item and log rows follow once the server applied it.
Result<void> add(StoreSession& session, const ServiceItem& item);
// The item found by its old name gets the new values, likewise.
Result<void> change(StoreSession& session, const QString& old_name, const ServiceItem& item);
// Deletes the item of this store and logs it in one operation (the manager password approved it just
// before). The store's local rows of the item go once the writes were applied or queued; other stores'
// rows stay.
Result<void> remove(StoreSession& session, const QString& name);

} // namespace items
