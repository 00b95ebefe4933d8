#pragma once
// The offline request queue, the file cutting.dll in the data folder: the request texts of the writes
// made offline, in the order they ran, each as GBK followed by the separator "\r\n@#￥". The data
// synchronisation replays it once the server is back.
#include <QByteArray>
#include <QString>
#include <QStringList>

QString offline_queue_path();
// The separator's GBK bytes: 0D 0A 40 23 A3 A4.
QByteArray offline_queue_separator();

// Every text passes the banned-word check first; on a refusal nothing is queued. Otherwise all texts
// are appended in one atomic rewrite of the file, so an operation is queued whole or not at all.
bool queue_offline_requests(const QStringList& texts);

// The entries in order. A last entry without its separator (the file was cut short outside this
// program) is returned as it stands, so it is never dropped unseen; the replay decides about it.
QStringList read_offline_queue();
// Replaces the queue atomically; an empty list removes the file.
bool write_offline_queue(const QStringList& entries);
