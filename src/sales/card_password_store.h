#pragma once
// A member card's new password, as one privileged operation (online after the manager's approval,
// offline queued and approved again at the replay): only its salted hash leaves this file.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

inline const QString kCardPasswordChangedMessage = QStringLiteral("密码修改成功！");
inline const QString kWrongCardPasswordMessage = QStringLiteral("卡片密码输入错误，请重新输入");

namespace card_passwords {

// Sets the card's password. A typed current password must match the stored one (online the server
// checks it, offline the local row; the queue never holds it); empty, the manager's approval suffices.
Result<void> change(StoreSession& session, const QString& card_number, const QString& new_password,
                    const QString& current_password);

} // namespace card_passwords
