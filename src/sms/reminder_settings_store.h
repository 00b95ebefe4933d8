#pragma once
// The store's three reminder messages (welcome, birthday, expiry): content and signature of each,
// kept on the store server with the store's message count and price.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>

enum class ReminderKind { welcome, birthday, expiry };

struct ReminderText {
    QString content;   // without signature and suffix
    QString signature; // without the brackets
};

struct ReminderSettings {
    ReminderText welcome, birthday, expiry;
    double quota = 0; // 短信条数
    QString price;    // 短信群发价格, in 分 a message
    const ReminderText& of(ReminderKind kind) const;
};

namespace reminder_settings {

// Online only (reminder_settings).
Result<ReminderSettings> read(StoreSession& session);
// Empties the kind's content and signature when it is set; nothing is sent when it is not.
Result<void> clear(StoreSession& session, ReminderKind kind);
// Creates or replaces the kind's texts, with its log line, as one operation.
Result<void> save(StoreSession& session, ReminderKind kind, const ReminderText& text);

} // namespace reminder_settings
