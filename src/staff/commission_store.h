#pragma once
// The month's amounts that commission is worked out from, each credited to a staff name, in the order
// the rows were written: card sales (card issues by 办理日期, then renewals by 日期, each credited to
// its 接待客服) and services (operation-log lines credited to their 提成人员). Online from the server,
// offline from the local tables; only this store's rows.
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

struct StaffAmount {
    QString name;   // 接待客服 or 提成人员, possibly empty
    QString amount; // as stored
};

namespace commissions {

// `month` is a month text ("2024年5月"); a row counts when its date begins with it.
Result<QList<StaffAmount>> card_sales_amounts(StoreSession& session, const QString& month);
Result<QList<StaffAmount>> service_amounts(StoreSession& session, const QString& month);

} // namespace commissions
