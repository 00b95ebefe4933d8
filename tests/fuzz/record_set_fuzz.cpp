// The record set reader: whatever it reads, it writes back to bytes that read the same (a text that
// is no exact GBK may change once, on its first reading, never again), and every field of every row
// can be asked for.
#include "fuzz_check.h"

#include "protocol/record_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records = RecordSet::decode(fuzz_bytes(data, size));
    if (!records)
        return 0;
    const auto again = RecordSet::decode(records->encode());
    FUZZ_REQUIRE(again && again->fields().size() == records->fields().size() &&
                 again->record_count() == records->record_count());
    const auto third = RecordSet::decode(again->encode());
    FUZZ_REQUIRE(third && *third == *again);
    for (int row = 0; row <= records->record_count(); ++row)
        for (const QString& field : records->fields())
            records->field_of(row, field);
    return 0;
}
