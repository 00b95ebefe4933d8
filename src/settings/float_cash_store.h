#pragma once
// The day's float cash (底钱: the change kept in the drawer when the day starts), set under the manager
// password on today's account line, online or offline.
#include "core/result.h"
#include "data/store_session.h"

#include <QDate>
#include <QString>

inline const QString kFloatCashSaved = QStringLiteral("底钱设置成功！");

namespace float_cash {

// The password checked first (online manager_check, which also approves the write; offline the local
// 员工表's hash), refused with "管理密码输入错误！"; then today's line made sure of and its 底钱 set
// (day_line, create_day_line, set_float_cash) on the server or in the queue as one operation, and the
// local line after.
Result<void> save(StoreSession& session, const QString& amount, const QString& manager_password,
                  const QDate& today = QDate::currentDate());

} // namespace float_cash
