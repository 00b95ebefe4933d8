// The offline queue file's reader: an exact GBK file is its entries joined again, nothing lost or
// moved between entries.
#include "fuzz_check.h"

#include "core/gbk_text.h"
#include "data/offline_queue_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = fuzz_bytes(data, size);
    bool cut_short = false;
    const QList<QStringList> entries = offline_queue_entries(bytes.toByteArray(), &cut_short);
    if (!exact_gbk(bytes))
        return 0;
    QString rebuilt;
    for (const QStringList& entry : entries)
        rebuilt += entry.join(kQueueRequestSeparator) + kQueueEntrySeparator;
    if (cut_short)
        rebuilt.chop(kQueueEntrySeparator.size());
    FUZZ_REQUIRE(to_gbk(rebuilt) == bytes);
    return 0;
}
