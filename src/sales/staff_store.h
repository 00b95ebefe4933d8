#pragma once
// The store's staff: names, the offline check of an operator's password and the manager password.
// Online the server checks passwords; offline the local 员工表, which keeps only password hashes, and
// only rows of this store count.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <QStringList>
#include <optional>

inline const QString kWrongManagerPassword = QStringLiteral("管理密码输入错误！");
inline const QString kManagerPost = QStringLiteral("管理");

struct StaffMember {
    QString name; // 姓名
    QString post; // 职务
};

namespace staff {

// The first local staff row of the store whose `field` holds `value` and whose stored hash matches the
// password; nullopt when there is none.
Result<std::optional<StaffMember>> find_local(const StoreSession& session, const QString& field,
                                              const QString& value, const QString& password);

// Passes when the typed password is the store's manager password: online the server checks it (which
// also approves the privileged command that follows), offline a local staff row of post "管理".
// Refused with kWrongManagerPassword, or why the check could not be made.
Result<void> check_manager_password(StoreSession& session, const QString& password);
// The same, the server answering with the manager's post (职务) instead of the name.
Result<void> check_manager_post(StoreSession& session, const QString& password);

// The names of the store's staff, in the order the server or the local table holds them.
Result<QStringList> names(StoreSession& session);

} // namespace staff
