#pragma once
// The store's vouchers: rows of 项目设置表 that hold a voucher name and amount, kept on the server and
// mirrored in the local table file.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

struct Voucher {
    QString name;   // 代金券名称
    QString amount; // 代金券金额
};

namespace vouchers {

// Online the server's list (vouchers), offline the local rows of the store with a voucher name.
Result<QList<Voucher>> list(StoreSession& session);
// The voucher row and its log line in one operation (the manager password approved it just before);
// the local row follows once it was applied or queued.
Result<void> add(StoreSession& session, const QString& name, const QString& amount);
// The store's vouchers of that name and amount and the log line "删除代金券:" in one operation (the
// manager password approved it just before); then the local rows of the store with that name and amount.
Result<void> remove(StoreSession& session, const Voucher& voucher);

} // namespace vouchers
