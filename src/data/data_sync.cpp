#include "data/data_sync.h"

#include "core/atomic_file.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/server_link.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUuid>

namespace {
// The replay's id: made on the first try and kept until the queue is gone.
QByteArray replay_id() {
    QFile existing(sync_marker_path());
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray id = existing.readAll().trimmed();
        if (!id.isEmpty())
            return id;
    }
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return write_file_atomically(sync_marker_path(), id, FileAccess::owner_only) ? id : QByteArray();
}

// An operation that went out online once keeps the id it went out under, so that the server applies
// it once, whether or not it had applied it then.
QByteArray request_id_of(const QByteArray& replay, int position, const QueuedOperation& operation) {
    if (!operation.request_id.isEmpty())
        return operation.request_id;
    const QByteArray key = replay + ':' + QByteArray::number(position);
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(16);
}

// The 行为 of the operation's log line, or else its first request.
QString operation_name(const QStringList& requests) {
    for (const QString& text : requests) {
        const auto request = decode_request(text);
        if (request && request->entry->number == command::add_log_line)
            return request->fields.value(log_columns::action);
    }
    return requests.value(0);
}

struct Answer {
    enum Kind { Applied, Refused, Unanswered } kind;
    QString why;
};

// Applied covers an operation the server applied on an earlier try. Unanswered means the link failed:
// the operation may have been applied, and only its id can tell.
Answer send_operation(StoreSession& session, const QStringList& requests, const QByteArray& id) {
    if (server_client().current_handle() < 1 && !connect_server())
        return {Answer::Unanswered, kConnectFailedMessage};
    WireValues reply;
    if (!server_client().send_and_receive(make_batch_packet(requests, session.token, id, packet::kReplayRequest), reply)
        || reply.size() < reply::kMinimumValues)
        return {Answer::Unanswered, kConnectFailedMessage};
    if (reply[0].as_text() == reply::kOk)
        return {Answer::Applied, {}};
    return {Answer::Refused, reply[1].as_text()};
}

SyncReport stopped(const QString& message) { return {SyncResult::Stopped, message, std::nullopt}; }
} // namespace

SyncReport synchronise_offline_queue(StoreSession& session, const std::function<bool()>& approve) {
    if (!QFile::exists(offline_queue_path())) {
        remove_file_durably(sync_marker_path());
        return {};
    }
    const QList<QueuedOperation> operations = read_offline_operations();
    if (operations.isEmpty())
        return {}; // unreadable or empty: keep the file, nothing is lost
    const QByteArray replay = replay_id();
    if (replay.isEmpty())
        return stopped(QStringLiteral("数据同步失败：无法写入同步记录"));
    const auto set_aside = set_aside_request_ids();
    if (!set_aside)
        return stopped(set_aside.error().message);
    QList<int> waiting;
    for (int position = 0; position < operations.size(); ++position)
        if (!set_aside->contains(request_id_of(replay, position, operations[position])))
            waiting << position;
    for (int done = 0; done < waiting.size(); ++done) {
        const QStringList& requests = operations[waiting[done]].requests;
        const QByteArray id = request_id_of(replay, waiting[done], operations[waiting[done]]);
        Answer answer = send_operation(session, requests, id);
        if (answer.why == kManagerApprovalNeeded && approve && approve())
            answer = send_operation(session, requests, id);
        if (answer.kind != Answer::Applied) {
            disconnect_server();
            const QString name = operation_name(requests);
            SyncReport report = stopped(QStringLiteral("数据同步失败：第%1条未能同步，剩余%2条留待下次同步。“%3”：%4")
                                            .arg(done + 1)
                                            .arg(waiting.size() - done)
                                            .arg(name, answer.why));
            if (answer.kind == Answer::Refused)
                report.refused = RefusedOperation{requests, id, name, answer.why};
            return report;
        }
    }
    disconnect_server();
    // The queue goes first: while it is there, its replay id must stay.
    if (remove_file_durably(offline_queue_path()))
        remove_file_durably(sync_marker_path());
    return {SyncResult::Done, QStringLiteral("数据同步完成！"), std::nullopt};
}
