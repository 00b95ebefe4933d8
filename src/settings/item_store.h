#pragma once
// The store's service items (rows of 项目设置表 with an item name).
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

// Deletes the item of this store and logs it in one operation (the manager password approved it just
// before). Offline the store's local rows of the item go once the writes are queued; other stores'
// rows stay.
Result<void> delete_item(StoreSession& session, const QString& name);
