#pragma once
// A member record's edit under the manager password: the record as the server (offline the local row)
// holds it, and the save with the old values logged, as one privileged operation; the local row follows.
#include "core/result.h"
#include "data/store_session.h"

#include <QString>
#include <optional>

struct MemberRecord {
    QString card_name;
    QString name;
    QString mobile;
    QString birthday;
    QString balance;
    QString points;
    QString issue_date;
    QString expiry;
    QString items; // 包含项目
};

namespace member_edits {

// Online the server's member_record, offline the local row; nullopt when the store has no such card.
Result<std::optional<MemberRecord>> load(StoreSession& session, const QString& card_number);

// Writes `edited` over the card, which the server takes only while it still holds every value of
// `filled`. The log line carries the before and after texts.
Result<void> save(StoreSession& session, const QString& card_number, const MemberRecord& filled,
                  const MemberRecord& edited, const QString& before_text, const QString& after_text);

} // namespace member_edits
