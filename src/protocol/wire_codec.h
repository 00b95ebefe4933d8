#pragma once
// The wire between the front desk and the store server (docs/protocol.md): length-prefixed frames
// holding a list of typed values. Texts travel as GBK bytes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

constexpr qsizetype kMaxFrameBytes = 16 * 1024 * 1024;
// The largest frame the server takes without a live session's token in its head (a login is a few
// hundred bytes).
constexpr qsizetype kMaxFrameBytesWithoutSession = 64 * 1024;
constexpr int kMaxFrameValues = 64;

struct WireValue {
    enum class Kind : quint8 { Text = 0, Integer = 1, Bytes = 2 };
    Kind kind = Kind::Text;
    QByteArray bytes;    // GBK for a text, raw for a byte set
    qint64 integer = 0;

    static WireValue text(const QString& value);
    static WireValue number(qint64 value);
    static WireValue byte_set(const QByteArray& value);
    QString as_text() const;
    // False for a text whose bytes are no exact GBK (it would be changed by decoding).
    bool exact() const;
    // A text value's text when its bytes are exact GBK, decoded once; nullopt otherwise.
    std::optional<QString> exact_text() const;
    bool operator==(const WireValue&) const = default;
};
using WireValues = QList<WireValue>;

QByteArray encode_values(const WireValues& values);
// The size of encode_values(values), without making it.
qsizetype encoded_size(const WireValues& values);
// nullopt for a payload that is truncated, has trailing bytes, an unknown kind or more than
// kMaxFrameValues values.
std::optional<WireValues> decode_values(QByteArrayView payload);

// A frame: 4-byte big-endian payload length, then the payload.
QByteArray frame_payload(const QByteArray& payload);
// frame_payload(encode_values(values)), made in one buffer.
QByteArray encode_frame(const WireValues& values);

// Cuts a byte stream into frames. A frame over the limit puts the reader into its failed state.
class FrameReader {
public:
    explicit FrameReader(qsizetype max_frame_bytes = kMaxFrameBytes) : max_frame_bytes_(max_frame_bytes) {}
    void append(QByteArrayView bytes);
    // The next whole payload, or nullopt when none is complete yet (or the stream failed).
    std::optional<QByteArray> next();
    bool failed() const { return failed_; }
    // Bytes received and not yet handed out: a frame begun, or whole ones waiting.
    bool holds_bytes() const { return buffer_.size() > consumed_; }
    qsizetype held_bytes() const { return buffer_.size() - consumed_; }
    // What the reader's buffer takes in memory, received or not: the figure a cap on memory counts.
    qsizetype allocated_bytes() const { return buffer_.capacity(); }
    // The payload size the next frame announces, once its four length bytes are here.
    std::optional<quint32> next_size() const;
    // The bytes of the next frame's payload received so far.
    QByteArrayView next_head() const;
    void clear();

private:
    void make_room(qsizetype more);

    QByteArray buffer_;
    qsizetype consumed_ = 0; // bytes of buffer_ already handed out as frames
    qsizetype max_frame_bytes_;
    bool failed_ = false;
};

// The request packet: nine values, the session token in slot 7, a batch of texts in slot 8 and the
// request id in slot 9 (a repeated id is applied once).
namespace packet {
inline const QString kSingleRequest = QStringLiteral("$请求记录集");
inline const QString kBatchRequest = QStringLiteral("$批量请求");
// The same, for an offline operation sent by the replay of the queue.
inline const QString kReplayRequest = QStringLiteral("$离线批量请求");
constexpr int kSlotCount = 9;
constexpr int kRequestTextSlot = 4;
constexpr int kTokenSlot = 6;
constexpr int kBatchSlot = 7;
constexpr int kRequestIdSlot = 8;
} // namespace packet
WireValues make_request_packet(const QString& request_text, const QString& session_token,
                               const QByteArray& request_id = {});
WireValues make_batch_packet(const QStringList& request_texts, const QString& session_token,
                             const QByteArray& request_id = {}, const QString& kind = packet::kBatchRequest);
// The request texts of a batch packet's slot 8, as many as the frame holds; nullopt when it is malformed
// or a text is no exact GBK.
std::optional<QStringList> batch_texts(const WireValues& packet);

// The session token of a request packet read from the first bytes of its payload (the token stands
// before the batch of slot 8): More while the bytes are a cut-short head, NotARequest when they can
// never begin one.
struct PacketHead {
    enum Read { More, Token, NotARequest } read;
    QString token;
};
PacketHead read_packet_head(QByteArrayView head);

// The reply: four header texts (status, message, command, session token), then the record set bytes.
namespace reply {
inline const QString kOk = QStringLiteral("OK");
inline const QString kError = QStringLiteral("ERROR");
constexpr int kMinimumValues = 5;
} // namespace reply
// The refusal of a request whose reply would pass the frame limit.
inline const QString kReplyTooLargeMessage = QStringLiteral("回复超过帧长上限（16 MiB），请缩小查询范围");
// The refusal of a privileged command without the server's recent approval of the manager password.
inline const QString kManagerApprovalNeeded = QStringLiteral("敏感操作需要先验证管理密码");
struct ReplyHeader {
    QString status, message, command, session_token;
    bool ok() const { return status == reply::kOk; }
};
WireValues make_reply(const ReplyHeader& header, const QByteArray& record_set_bytes);
