#pragma once
// The operator login and the registration of a new operator account. Online the server checks the
// operator, and the local 员工表 of this store keeps each operator who logged in online; offline that
// table checks the operator. Registration goes to the server only.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

inline const QString kWrongLogin = QStringLiteral("账号或密码错误，请重新输入！");
inline const QString kAccountTaken = QStringLiteral("用户名重复！请重新输入");
inline const QString kWrongRegistrationPassword = QStringLiteral("管理密码错误，请重新填写！");

// Whether the store has a logo and a QR picture on the server, read after an online login.
struct StorePictureMarkers {
    bool has_logo = false;
    bool has_qr = false;
};

struct NewStaff {
    QString account;  // 用户名
    QString password; // 密码
    QString name;     // 姓名
    QString post;     // 职务
};

namespace login {

// Checks the operator and fills the session's operator (name, post, account; online also the server's
// session token). Refused with kWrongLogin, or why the check could not be made.
Result<void> log_in(StoreSession& session, const QString& account, const QString& password);

// After an online login: the operator's local staff row (name, post and a salted hash made here of the
// typed password) replaces the one kept before, so the same operator can log in offline. The other
// staff rows follow the server with the store's tables (app/reference_tables_store.h).
Result<void> keep_operator_for_offline(StoreSession& session, const QString& account, const QString& password);

// The store's picture settings; a paper width the server holds is
// mirrored into the store's row of the local 系统设置表.
Result<StorePictureMarkers> fetch_picture_settings(StoreSession& session);

// Adds the operator account on the server under the store's manager password, then the local staff
// row with the password's hash. Refused with kAccountTaken, kWrongRegistrationPassword, or why.
Result<void> register_staff(StoreSession& session, const NewStaff& staff, const QString& manager_password);

} // namespace login
