#include "data/data_sync.h"

#include "app/messages.h"
#include "core/atomic_file.h"
#include "data/global_objects.h"
#include "data/local_files.h"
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
    return write_file_atomically(sync_marker_path(), id) ? id : QByteArray();
}

QByteArray entry_id(const QByteArray& replay, int position) {
    return QCryptographicHash::hash(replay + ':' + QByteArray::number(position), QCryptographicHash::Sha256).left(16);
}

// True when the server applied the entry (now or on an earlier try); else `why` tells.
bool send_entry(const QString& text, const QByteArray& id, QString* why) {
    if (server_client().current_handle() < 1 && !connect_server())
        return false;
    WireValues reply;
    if (!server_client().send_and_receive(make_request_packet(text, runtime().session_token, id), reply)
        || reply.size() < reply::kMinimumValues) {
        *why = kConnectFailedMessage;
        return false;
    }
    *why = reply[1].as_text();
    return reply[0].as_text() == reply::kOk;
}
} // namespace

QString sync_marker_path() { return offline_queue_path() + QStringLiteral(".sync"); }

SyncResult synchronise_offline_queue(const std::function<bool()>& approve) {
    if (!QFile::exists(offline_queue_path())) {
        QFile::remove(sync_marker_path());
        return SyncResult::NothingToDo;
    }
    const QStringList entries = read_offline_queue();
    if (entries.isEmpty())
        return SyncResult::NothingToDo; // unreadable or empty: keep the file, nothing is lost
    const QByteArray replay = replay_id();
    if (replay.isEmpty()) {
        show_message(QStringLiteral("数据同步失败：无法写入同步记录"));
        return SyncResult::Stopped;
    }
    for (int i = 0; i < entries.size(); ++i) {
        QString why;
        bool sent = send_entry(entries[i], entry_id(replay, i), &why);
        if (!sent && why == kManagerApprovalNeeded && approve && approve())
            sent = send_entry(entries[i], entry_id(replay, i), &why);
        if (!sent) {
            disconnect_server();
            show_message(QStringLiteral("数据同步失败：第%1条未能同步，剩余%2条留待下次同步。%3")
                             .arg(i + 1)
                             .arg(entries.size() - i)
                             .arg(why));
            return SyncResult::Stopped;
        }
    }
    disconnect_server();
    write_offline_queue({});
    QFile::remove(sync_marker_path());
    show_message(QStringLiteral("数据同步完成！"));
    return SyncResult::Done;
}
