#pragma once
// Replays the offline request queue once the server can be reached again.
//
// Every operation goes to the server as one batch, applied whole or not at all, under a request id made
// of the replay's own id (kept beside the queue until the replay has finished) and the operation's
// position in the queue; an operation that went out online once without an answer keeps the id it
// went out under. Until then the queue is only appended to, so a position, and with it an id,
// stays bound to one operation: an interrupted replay that starts again skips what the server already
// applied and never applies an operation twice. Operations a manager set aside are skipped by their id.
#include "data/set_aside_operations.h"
#include "data/store_session.h"

#include <QString>
#include <functional>
#include <optional>

enum class SyncResult { NothingToDo, Done, Stopped };

struct SyncReport {
    SyncResult result = SyncResult::NothingToDo;
    QString message; // for the operator: "数据同步完成！", or why the replay stopped
    // The operation the server refused, when the replay stopped on one: a manager may set it aside.
    std::optional<RefusedOperation> refused;
    bool operator==(SyncResult other) const { return result == other; }
};

// "数据同步完成！" when every operation not set aside was applied, and the queue is then removed. On a
// refusal or a failed link it stops at that operation, names it and says why, and keeps the queue for
// the next try; operations are counted without those set aside.
// A privileged write (a deletion made offline under the manager password) needs the server's own
// approval again: `approve` asks for the manager password, and the operation is sent once more.
SyncReport synchronise_offline_queue(StoreSession& session, const std::function<bool()>& approve = {});
