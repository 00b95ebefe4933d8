/*
 * Keeps requests on disk as delimited GBK text and turns that text back into operations. Queueing
 * checks the whole batch first, then reads the existing bytes, adds one entry in memory and
 * rewrites the file, so a refused text or a failed read leaves the old queue as it was. Reading
 * splits the bytes through offline_queue_entries and lifts the request id off the front of an
 * entry that has one.
 */
#include "data/offline_queue.h"

#include "core/gbk_text.h"
#include "core/atomic_file.h"
#include "core/field_rules.h"
#include "data/local_files.h"
#include "data/offline_queue_format.h"
#include "data/request_filter.h"

#include <QDebug>
#include <QFile>

namespace {
// An absent file counts as an empty queue, but one that cannot be read returns false:
// queue_offline_requests rewrites the file from these bytes, so taking a failed read for an empty
// queue would lose the entries already there.
bool read_queue_bytes(QByteArray* bytes) {
    QFile file(offline_queue_path());
    if (!file.exists()) {
        bytes->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // readAll gives back whatever it got before an error, so only the error state tells a part
    // from the whole.
    return file.error() == QFile::NoError;
}

// A separator inside a value would cut its entry apart, or join it to the next, when the queue is read.
Result<void> holds_no_separator(const QString& text) {
    for (const QString& separator : {kQueueEntrySeparator, kQueueRequestSeparator})
        if (text.contains(separator))
            return failure(QStringLiteral("内容不能包含“%1”").arg(separator.trimmed()));
    return {};
}

const QString kRequestIdMark = QStringLiteral("请求编号:");

QueuedOperation queued_operation(QStringList texts) {
    QueuedOperation operation;
    // A first text “请求编号:0aff” gives the id bytes 0A FF and is taken off the list, so only
    // requests are left; without the mark the id stays empty.
    if (!texts.isEmpty() && texts.first().startsWith(kRequestIdMark))
        operation.request_id = QByteArray::fromHex(texts.takeFirst().mid(kRequestIdMark.size()).toLatin1());
    operation.requests = std::move(texts);
    return operation;
}

Result<void> may_be_queued(const QString& text) {
    if (auto passed = filter_request_keywords(text); !passed)
        return passed;
    if (auto held = gbk_rule(QStringLiteral("请求"), text); !held)
        return held;
    return holds_no_separator(text);
}
} // namespace

QString offline_queue_path() { return data_folder() + QStringLiteral("/cutting.dll"); }

QString sync_marker_path() { return offline_queue_path() + QStringLiteral(".sync"); }

QByteArray offline_queue_separator() { return to_gbk(kQueueEntrySeparator); }

Result<void> queue_offline_requests(const QStringList& texts, const QByteArray& request_id) {
    for (const QString& text : texts)
        if (auto passed = may_be_queued(text); !passed)
            return passed;
    if (texts.isEmpty())
        return {};
    QByteArray bytes;
    if (!read_queue_bytes(&bytes))
        return failure(kQueueWriteFailedMessage);
    // A new queue is a new replay: the id of one that died before removing it must not name these entries.
    if (bytes.isEmpty() && !remove_file_durably(sync_marker_path()))
        return failure(kQueueWriteFailedMessage);
    // A cut-short last entry is closed first, so it stays apart from the new one.
    if (!bytes.isEmpty() && !bytes.endsWith(offline_queue_separator()))
        bytes += offline_queue_separator();
    QStringList entry = texts;
    // Hex keeps the id plain ASCII, so to_gbk cannot alter it and it cannot form a separator.
    // Texts A and B under id 0A FF become “请求编号:0aff\r\n@&￥A\r\n@&￥B\r\n@#￥”.
    if (!request_id.isEmpty())
        entry.prepend(kRequestIdMark + QString::fromLatin1(request_id.toHex()));
    bytes += to_gbk(entry.join(kQueueRequestSeparator)) + offline_queue_separator();
    if (!write_file_atomically(offline_queue_path(), bytes, FileAccess::owner_only))
        return failure(kQueueWriteFailedMessage);
    return {};
}

QList<QueuedOperation> read_offline_operations() {
    QByteArray bytes;
    if (!read_queue_bytes(&bytes))
        qWarning() << "offline queue unreadable:" << offline_queue_path();
    bool cut_short = false;
    const QList<QStringList> entries = offline_queue_entries(bytes, &cut_short);
    if (cut_short)
        qWarning() << "offline queue ends without a separator:" << offline_queue_path();
    QList<QueuedOperation> operations;
    for (const QStringList& entry : entries)
        operations << queued_operation(entry);
    return operations;
}

QList<QStringList> read_offline_queue() {
    QList<QStringList> requests;
    for (const QueuedOperation& operation : read_offline_operations())
        requests << operation.requests;
    return requests;
}
