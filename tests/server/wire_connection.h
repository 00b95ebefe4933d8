#pragma once
// A front desk's connection in the server tests: whole frames over a plain blocking loopback socket,
// usable from any thread.
#include "protocol/wire_codec.h"

#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <optional>

class WireConnection {
public:
    // `source` is the loopback address to connect from (127.0.0.1 unless given): a desk of its own.
    explicit WireConnection(quint16 port, quint32 source = INADDR_LOOPBACK) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval wait{10, 0}; // a reply that does not come fails the test instead of hanging it
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(source);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        open_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~WireConnection() { ::close(socket_); }
    WireConnection(const WireConnection&) = delete;
    WireConnection& operator=(const WireConnection&) = delete;

    bool open() const { return open_; }
    bool send(const WireValues& packet) {
        const QByteArray frame = frame_payload(encode_values(packet));
        return open_ && ::send(socket_, frame.constData(), frame.size(), MSG_NOSIGNAL) == frame.size();
    }
    // The next reply; nullopt when the link breaks or no reply comes in time.
    std::optional<WireValues> reply() {
        for (;;) {
            if (auto payload = reader_.next())
                return decode_values(*payload);
            char buffer[64 * 1024];
            const ssize_t received = open_ ? ::recv(socket_, buffer, sizeof buffer, 0) : -1;
            if (received <= 0)
                return std::nullopt;
            reader_.append(QByteArrayView(buffer, received));
        }
    }
    std::optional<WireValues> exchange(const WireValues& packet) { return send(packet) ? reply() : std::nullopt; }
    // True when the server closes the link within the time given (what it sends meanwhile is dropped).
    bool closed_within(int ms) {
        pollfd watched{socket_, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (!open_ || left.count() < 0 || ::poll(&watched, 1, int(left.count())) <= 0)
                return !open_;
            char buffer[4096];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return true;
        }
    }

private:
    int socket_;
    bool open_ = false;
    FrameReader reader_;
};

inline bool reply_ok(const std::optional<WireValues>& reply) {
    return reply && reply->value(0).as_text() == reply::kOk;
}

inline QString reply_message(const std::optional<WireValues>& reply) {
    return reply ? reply->value(1).as_text() : QStringLiteral("no reply");
}
