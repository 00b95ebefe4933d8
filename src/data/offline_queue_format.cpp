/*
 * Cuts the queue's raw bytes at each entry separator, then decodes each piece from GBK and splits
 * it into request texts.
 */
#include "data/offline_queue_format.h"

#include "core/gbk_text.h"

QList<QStringList> offline_queue_entries(const QByteArray& bytes, bool* cut_short) {
    const QByteArray separator = to_gbk(kQueueEntrySeparator);
    QList<QStringList> entries;
    qsizetype start = 0;
    for (qsizetype end; (end = bytes.indexOf(separator, start)) >= 0; start = end + separator.size())
        entries << from_gbk(bytes.mid(start, end - start)).split(kQueueRequestSeparator);
    // After a closed last entry start equals the size, so nothing more is added.
    if (cut_short)
        *cut_short = start < bytes.size();
    if (start < bytes.size())
        entries << from_gbk(bytes.mid(start)).split(kQueueRequestSeparator);
    return entries;
}
