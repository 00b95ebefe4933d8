#pragma once
// A member's follow-up notes (维护详情): read and saved online only; the local row follows a save.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

inline const QString kFollowUpSavedMessage = QStringLiteral("跟进信息更新成功！");

namespace member_follow_ups {

// The stored notes of the card (follow_up); refused offline.
Result<QString> load(StoreSession& session, const QString& card_number);
// The notes and the log line as one operation (save_follow_up, add_log_line), then the local row; refused
// offline.
Result<void> save(StoreSession& session, const QString& card_number, const QString& text);

} // namespace member_follow_ups
