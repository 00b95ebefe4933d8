#include "protocol/wire_codec.h"

#include "core/byte_buffers.h"
#include "core/gbk_text.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

WireValue WireValue::text(const QString& value) { return {Kind::Text, to_gbk(value), 0}; }
WireValue WireValue::number(qint64 value) { return {Kind::Integer, {}, value}; }
WireValue WireValue::byte_set(const QByteArray& value) { return {Kind::Bytes, value, 0}; }
QString WireValue::as_text() const {
    return kind == Kind::Integer ? QString::number(integer) : from_gbk(bytes);
}

bool WireValue::exact() const { return kind != Kind::Text || exact_gbk(bytes); }

std::optional<QString> WireValue::exact_text() const {
    if (kind != Kind::Text)
        return std::nullopt;
    return exact_from_gbk(bytes);
}

namespace {
void append_values(QByteArray& out, const WireValues& values) {
    put_u32(out, quint32(values.size()));
    for (const WireValue& value : values) {
        out.append(char(value.kind));
        if (value.kind == WireValue::Kind::Integer) {
            char bytes[8];
            qToBigEndian(value.integer, bytes);
            out.append(bytes, 8);
        } else {
            put_u32(out, quint32(value.bytes.size()));
            out.append(value.bytes);
        }
    }
}
} // namespace

QByteArray encode_values(const WireValues& values) {
    QByteArray out;
    out.reserve(encoded_size(values));
    append_values(out, values);
    return out;
}

QByteArray encode_frame(const WireValues& values) {
    const qsizetype size = encoded_size(values);
    QByteArray out;
    out.reserve(4 + size);
    put_u32(out, quint32(size));
    append_values(out, values);
    return out;
}

qsizetype encoded_size(const WireValues& values) {
    qsizetype size = 4;
    for (const WireValue& value : values)
        size += 1 + (value.kind == WireValue::Kind::Integer ? 8 : 4 + value.bytes.size());
    return size;
}

namespace {
enum class ValueRead { Ok, Truncated, Malformed };

// One value from the bytes at p, which move past it.
ValueRead read_value(const char*& p, qsizetype& left, WireValue& value) {
    if (left < 1)
        return ValueRead::Truncated;
    const auto kind = static_cast<WireValue::Kind>(quint8(*p));
    p += 1, left -= 1;
    if (kind == WireValue::Kind::Integer) {
        if (left < 8)
            return ValueRead::Truncated;
        value = WireValue::number(qFromBigEndian<qint64>(p));
        p += 8, left -= 8;
        return ValueRead::Ok;
    }
    if (kind != WireValue::Kind::Text && kind != WireValue::Kind::Bytes)
        return ValueRead::Malformed;
    if (left < 4)
        return ValueRead::Truncated;
    const quint32 size = get_u32(p);
    p += 4, left -= 4;
    if (qsizetype(size) > left)
        return ValueRead::Truncated;
    value = WireValue{kind, QByteArray(p, size), 0};
    p += size, left -= size;
    return ValueRead::Ok;
}

// The count and the first `wanted` values of a list (all of them when wanted < 0); nullopt when the
// bytes do not hold them (`truncated` tells whether more bytes might), the count passes max_values or,
// for the whole list, bytes are left over.
std::optional<WireValues> read_values(QByteArrayView payload, quint32 max_values, qsizetype wanted,
                                      quint32* count_out = nullptr, bool* truncated = nullptr) {
    const char* p = payload.data();
    qsizetype left = payload.size();
    if (truncated)
        *truncated = left < 4;
    if (left < 4)
        return std::nullopt;
    const quint32 count = get_u32(p);
    p += 4, left -= 4;
    if (count > max_values)
        return std::nullopt;
    if (count_out)
        *count_out = count;
    const qsizetype reading = wanted < 0 ? qsizetype(count) : std::min(qsizetype(count), wanted);
    WireValues values;
    values.reserve(std::min(reading, left)); // each value takes a byte at least
    for (qsizetype i = 0; i < reading; ++i) {
        WireValue value;
        const ValueRead read = read_value(p, left, value);
        if (read != ValueRead::Ok) {
            if (truncated)
                *truncated = read == ValueRead::Truncated;
            return std::nullopt;
        }
        values.append(std::move(value));
    }
    if (wanted < 0 && left != 0)
        return std::nullopt;
    return values;
}

std::optional<WireValues> decode_value_list(QByteArrayView payload, quint32 max_values) {
    return read_values(payload, max_values, -1);
}
} // namespace

std::optional<WireValues> decode_values(QByteArrayView payload) { return decode_value_list(payload, kMaxFrameValues); }

QByteArray frame_payload(const QByteArray& payload) {
    QByteArray out;
    out.reserve(payload.size() + 4);
    put_u32(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

void FrameReader::append(QByteArrayView bytes) {
    if (failed_)
        return;
    // Frames already handed out are dropped only now, once, instead of after every frame; the rest is
    // copied into a buffer of its own size, so that no room is left over in front of it.
    if (consumed_ > 0) {
        buffer_ = buffer_.sliced(consumed_);
        consumed_ = 0;
    }
    make_room(bytes.size());
    buffer_.append(bytes);
}

// The buffer grows by doubling, but never past the end of the frame it is receiving (and what came
// with it): a frame nearly whole does not hold twice its size.
void FrameReader::make_room(qsizetype more) {
    const qsizetype needed = buffer_.size() + more;
    if (needed <= buffer_.capacity())
        return;
    qsizetype room = std::max(needed, 2 * buffer_.capacity());
    if (const auto size = next_size(); size && qsizetype(*size) <= max_frame_bytes_)
        room = std::min(room, std::max(needed, 4 + qsizetype(*size)));
    buffer_.reserve(room);
}

std::optional<QByteArray> FrameReader::next() {
    const qsizetype left = buffer_.size() - consumed_;
    if (failed_ || left < 4)
        return std::nullopt;
    const quint32 size = get_u32(buffer_.constData() + consumed_);
    if (qsizetype(size) > max_frame_bytes_) {
        failed_ = true;
        buffer_.clear();
        consumed_ = 0;
        return std::nullopt;
    }
    if (left < 4 + qsizetype(size))
        return std::nullopt;
    QByteArray payload = buffer_.mid(consumed_ + 4, size);
    consumed_ += 4 + size;
    // Nothing more held: the buffer is given back at once.
    if (consumed_ == buffer_.size())
        clear();
    return payload;
}

std::optional<quint32> FrameReader::next_size() const {
    if (failed_ || held_bytes() < 4)
        return std::nullopt;
    return get_u32(buffer_.constData() + consumed_);
}

QByteArrayView FrameReader::next_head() const {
    const auto size = next_size();
    if (!size)
        return {};
    return QByteArrayView(buffer_).sliced(consumed_ + 4, std::min(qsizetype(*size), held_bytes() - 4));
}

void FrameReader::clear() {
    buffer_.clear();
    consumed_ = 0;
    failed_ = false;
}

namespace {
WireValues packet_values(const QString& kind, const QString& text, const QString& token, const QByteArray& batch,
                         const QByteArray& request_id) {
    return {WireValue::text("&"),
            WireValue::text(QStringLiteral("内部指令")),
            WireValue::text(kind),
            WireValue::text(QStringLiteral("随便写一个表")),
            WireValue::text(text),
            WireValue::number(1),
            WireValue::text(token),
            WireValue::byte_set(batch),
            WireValue::byte_set(request_id)};
}
} // namespace

WireValues make_request_packet(const QString& request_text, const QString& session_token,
                               const QByteArray& request_id) {
    return packet_values(packet::kSingleRequest, request_text, session_token, {}, request_id);
}

WireValues make_batch_packet(const QStringList& request_texts, const QString& session_token,
                             const QByteArray& request_id, const QString& kind) {
    WireValues texts;
    for (const QString& text : request_texts)
        texts.append(WireValue::text(text));
    return packet_values(kind, {}, session_token, encode_values(texts), request_id);
}

std::optional<QStringList> batch_texts(const WireValues& packet) {
    if (packet.size() != packet::kSlotCount)
        return std::nullopt;
    // The batch is bounded by the frame it came in, not by the packet's count of values.
    const auto values = decode_value_list(packet[packet::kBatchSlot].bytes, std::numeric_limits<quint32>::max());
    if (!values)
        return std::nullopt;
    QStringList texts;
    for (const WireValue& value : *values) {
        std::optional<QString> text = value.exact_text();
        if (!text)
            return std::nullopt;
        texts << std::move(*text);
    }
    return texts;
}

WireValues make_reply(const ReplyHeader& header, const QByteArray& record_set_bytes) {
    return {WireValue::text(header.status), WireValue::text(header.message), WireValue::text(header.command),
            WireValue::text(header.session_token), WireValue::byte_set(record_set_bytes)};
}

PacketHead read_packet_head(QByteArrayView head) {
    using Kind = WireValue::Kind;
    static const Kind kinds[] = {Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Text, Kind::Integer, Kind::Text};
    constexpr qsizetype kHeadValues = packet::kTokenSlot + 1;
    quint32 count = 0;
    bool truncated = false;
    const auto values = read_values(head, kMaxFrameValues, kHeadValues, &count, &truncated);
    if (!values)
        return {truncated ? PacketHead::More : PacketHead::NotARequest, {}};
    if (count != packet::kSlotCount || values->size() != kHeadValues)
        return {PacketHead::NotARequest, {}};
    for (qsizetype i = 0; i < kHeadValues; ++i)
        if ((*values)[i].kind != kinds[i])
            return {PacketHead::NotARequest, {}};
    const std::optional<QString> token = (*values)[packet::kTokenSlot].exact_text();
    if (!token)
        return {PacketHead::NotARequest, {}};
    return {PacketHead::Token, *token};
}
