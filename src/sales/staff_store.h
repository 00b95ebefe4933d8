#pragma once
// The store's staff: names, the offline check of an operator's password and the manager password.
// Online the server checks passwords; offline the local 员工表, which keeps only password hashes, and
// only rows of this store count.
#include "app/login_store.h"
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <QStringList>
#include <optional>

inline const QString kWrongManagerPassword = QStringLiteral("管理密码输入错误！");
inline const QString kManagerPost = QStringLiteral("管理");
inline const QString kUserTaken = QStringLiteral("用户名重复！");
inline const QString kWrongStaffManagerPassword = QStringLiteral("管理密码错误！");

struct StaffMember {
    QString name; // 姓名
    QString post; // 职务
};

// The first local staff row of the store whose `field` holds `value` and whose stored hash matches the
// password; nullopt when there is none.
Result<std::optional<StaffMember>> find_local_staff(const StoreSession& session, const QString& field,
                                                    const QString& value, const QString& password);

// Passes when the typed password is the store's manager password: online the server checks it (which
// also approves the privileged command that follows), offline a local staff row of post "管理".
// Refused with kWrongManagerPassword, or why the check could not be made.
Result<void> check_manager_password(StoreSession& session, const QString& password);
// The same, the server answering with the manager's post (职务) instead of the name.
Result<void> check_manager_post(StoreSession& session, const QString& password);

// The names of the store's staff, in the order the server or the local table holds them.
Result<QStringList> staff_names(StoreSession& session);

// One row of the staff window's list; the password never leaves the server.
struct StaffRecord {
    QString user;  // 用户名
    QString name;  // 姓名
    QString post;  // 职务
    QString store; // 授权门店
};

// The store's staff (command 87); offline there is no list.
Result<QList<StaffRecord>> store_staff(StoreSession& session);
// Online only. A new staff member under the manager password: refused with kUserTaken or
// kWrongStaffManagerPassword; the row and its log line in one operation, then the local row (the
// password's hash).
Result<void> add_staff(StoreSession& session, const NewStaff& staff, const QString& manager_password);
// Online only. The staff member `old_user` takes the new values and password; a new user name that
// another row holds is refused with kUserTaken. The local row follows.
Result<void> modify_staff(StoreSession& session, const QString& old_user, const NewStaff& staff,
                          const QString& manager_password);
// Deletes the store's staff member of that user name (the gate approved it just before), here and in
// the local table.
Result<void> delete_staff(StoreSession& session, const StaffRecord& staff);
