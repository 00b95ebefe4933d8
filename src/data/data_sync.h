#pragma once
// Replays the offline request queue once the server can be reached again.
//
// Every entry is sent with a request id made of the replay's own id (kept beside the queue until the
// replay has finished) and the entry's position, so an interrupted replay that starts again skips what
// the server already applied and never applies an entry twice.
#include <QString>
#include <functional>

enum class SyncResult { NothingToDo, Done, Stopped };

// Shows "数据同步完成！" when the queue was replayed whole; on a refusal it stops, says why, and keeps
// the queue for the next try.
// A privileged write (a deletion made offline under the manager password) needs the server's own
// approval again: `approve` asks for the manager password, and the entry is sent once more.
SyncResult synchronise_offline_queue(const std::function<bool()>& approve = {});
QString sync_marker_path();
