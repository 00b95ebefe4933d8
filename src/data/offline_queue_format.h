#pragma once
// The bytes of the offline queue file (see offline_queue.h): entries of request texts, GBK, each
// entry's texts joined by "\r\n@&￥" and the entry closed by "\r\n@#￥".
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString kQueueEntrySeparator = QStringLiteral("\r\n@#￥");
inline const QString kQueueRequestSeparator = QStringLiteral("\r\n@&￥");

// The entries in order. A last entry without its separator is returned as it stands, and
// `cut_short` (when given) tells of it.
QList<QStringList> offline_queue_entries(const QByteArray& bytes, bool* cut_short = nullptr);
