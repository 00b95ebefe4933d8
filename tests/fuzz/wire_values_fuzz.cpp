// The frame cutter and the value decoder: what decodes encodes back to the same bytes, and a stream
// cut at any places gives back its frames whole and in order.
#include "fuzz_check.h"

#include "protocol/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes = fuzz_bytes(data, size);
    if (const auto values = decode_values(bytes)) {
        const QByteArray again = encode_values(*values);
        FUZZ_REQUIRE(again == bytes);
        FUZZ_REQUIRE(encoded_size(*values) == again.size());
        for (const WireValue& value : *values)
            if (value.kind == WireValue::Kind::Text && value.exact())
                FUZZ_REQUIRE(WireValue::text(value.as_text()) == value);
        batch_texts(*values);
    }
    const PacketHead head = read_packet_head(bytes);
    if (head.read == PacketHead::Token)
        FUZZ_REQUIRE(read_packet_head(bytes.first(bytes.size() / 2)).read != PacketHead::NotARequest);

    // The first byte sets the size of the pieces the stream arrives in; a small frame limit.
    if (bytes.isEmpty())
        return 0;
    const qsizetype piece = 1 + quint8(bytes[0]) % 64;
    const QByteArrayView stream = bytes.sliced(1);
    FrameReader reader(1024);
    QByteArray rebuilt;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        reader.append(stream.sliced(at, std::min(piece, stream.size() - at)));
        while (const auto payload = reader.next()) {
            rebuilt += frame_payload(*payload);
            decode_values(*payload);
        }
    }
    FUZZ_REQUIRE(stream.startsWith(rebuilt));
    if (!reader.failed())
        FUZZ_REQUIRE(reader.held_bytes() == stream.size() - rebuilt.size());
    return 0;
}
