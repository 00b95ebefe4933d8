#pragma once
// Operations of the offline queue that the server refused and a manager set aside, so that the rest of
// the queue could be replayed. They are listed in 搁置记录.json beside the queue (UTF-8 JSON; the program
// never deletes it), each with when and why it was set aside, its log text and its requests, for the
// operator to read and do again by hand. The replay skips every operation whose request id is listed.
#include "core/result.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

struct RefusedOperation {
    QStringList requests;
    QByteArray request_id; // its id in the replay
    QString name;          // its log text, or its first request
    QString reason;        // the server's
};

inline const QString kSetAsideWriteFailedMessage = QStringLiteral("搁置记录保存失败！");

QString set_aside_path();
// Adds the operation, with the time, in one atomic rewrite of the list: from then on the replay skips it.
// A list that cannot be read is left as it is, and nothing is set aside.
Result<void> set_aside_operation(const RefusedOperation& operation);
// The request ids of every operation set aside so far; a failure when the list cannot be read.
Result<QSet<QByteArray>> set_aside_request_ids();
