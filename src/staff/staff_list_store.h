#pragma once
// The staff window's list of the store's staff: the rows, and a member added, changed or deleted under
// the manager password.
#include "app/login_store.h"
#include "core/result.h"
#include "data/store_session.h"

#include <QList>
#include <QString>

inline const QString kUserTaken = QStringLiteral("用户名重复！");
inline const QString kWrongStaffManagerPassword = QStringLiteral("管理密码错误！");

// One row of the staff window's list; the password never leaves the server.
struct StaffRecord {
    QString user;  // 用户名
    QString name;  // 姓名
    QString post;  // 职务
    QString store; // 授权门店
};

namespace staff_list {

// The store's staff (staff_list); offline there is no list.
Result<QList<StaffRecord>> list(StoreSession& session);
// Online only. A new staff member under the manager password: refused with kUserTaken or
// kWrongStaffManagerPassword; the row and its log line in one operation, then the local row (the
// password's hash).
Result<void> add(StoreSession& session, const NewStaff& staff, const QString& manager_password);
// Online only. The staff member `old_user` takes the new values and password; a new user name that
// another row holds is refused with kUserTaken. The local row follows.
Result<void> modify(StoreSession& session, const QString& old_user, const NewStaff& staff,
                    const QString& manager_password);
// Deletes the store's staff member of that user name (the gate approved it just before), here and in
// the local table.
Result<void> remove(StoreSession& session, const StaffRecord& staff);

} // namespace staff_list
