// The request text as the server reads it: GBK kept exactly or refused, the split into the command's
// fields, and the checks of each field by its kind. Fields that decode encode to a text that decodes
// to the same fields.
#include "fuzz_check.h"

#include "core/gbk_text.h"
#include "protocol/command_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = fuzz_bytes(data, size);
    const QString text = from_gbk(bytes);
    if (exact_gbk(bytes))
        FUZZ_REQUIRE(to_gbk(text) == bytes);
    const auto decoded = decode_request(text);
    if (!decoded)
        return 0;
    FUZZ_REQUIRE(decoded->entry && find_command(decoded->entry->number) == decoded->entry);
    for (const QString& field : decoded->entry->fields)
        FUZZ_REQUIRE(decoded->fields.contains(field));
    field_value_refusal(*decoded->entry, decoded->fields);
    field_breaking_split(*decoded->entry, decoded->fields);
    const auto again = decode_request(encode_request(*decoded->entry, decoded->fields));
    FUZZ_REQUIRE(again && again->entry == decoded->entry && again->fields == decoded->fields);
    return 0;
}
