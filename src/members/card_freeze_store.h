#pragma once
// Freezing and unfreezing a member card: its state (状态 "冻结" or "正常") and the reason, with the log
// line, as one privileged operation (online after the manager's approval, offline queued and approved
// again at the replay); the local row follows.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <optional>

struct CardState {
    QString state;   // "正常" is normal, any other text frozen
    QString reason;  // 冻结理由
    bool frozen() const { return state != QStringLiteral("正常"); }
};

namespace card_freezes {

// Online the server's card_state, offline the local row; nullopt when the store has no such card.
Result<std::optional<CardState>> state(StoreSession& session, const QString& card_number);
// Freezes (freeze) or unfreezes the card with the reason.
Result<void> set_frozen(StoreSession& session, const QString& card_number, bool freeze, const QString& reason);

} // namespace card_freezes
