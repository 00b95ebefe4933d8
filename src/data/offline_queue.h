#pragma once
// The offline request queue, the file cutting.dll in the data folder: the operations done offline, in
// the order they ran, one entry each. An entry is the operation's request texts as GBK joined by
// "\r\n@&￥", followed by the separator "\r\n@#￥". An entry without the inner separator is one request
// (the queue of earlier front desks holds one request an entry). The data synchronisation replays it
// once the server is back. An operation sent once online without an answer starts with the text
// "请求编号:" and the hex of the request id it went out under.
#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString kQueueWriteFailedMessage = QStringLiteral("断网记录保存失败！");

QString offline_queue_path();
// The id of the replay under way, kept beside the queue until the replay has finished.
QString sync_marker_path();
// The separator's GBK bytes: 0D 0A 40 23 A3 A4.
QByteArray offline_queue_separator();

// Every text passes the banned-word check and may hold neither separator (refused with
// "内容不能包含“@#￥”" or "内容不能包含“@&￥”"); on a refusal nothing is queued. Otherwise the texts
// are appended as one entry in one atomic rewrite of the file. A failed write is refused with
// kQueueWriteFailedMessage.
// A request id is kept with the entry, for the replay to send it under.
Result<void> queue_offline_requests(const QStringList& texts, const QByteArray& request_id = {});

struct QueuedOperation {
    QStringList requests;
    QByteArray request_id; // empty unless it went out online once, unanswered
};

// The entries in order. A last entry without its separator (the file was cut short outside this
// program) is returned as it stands, so it is never dropped unseen; the replay decides about it.
QList<QueuedOperation> read_offline_operations();
// The same, the request texts of each operation only.
QList<QStringList> read_offline_queue();
