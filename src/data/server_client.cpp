/*
 * Runs one request and reply at a time over a transport slot. Bytes come in through on_receive,
 * which feeds the frame reader and stores a completed payload; send_and_receive waits for that
 * payload and decodes it. The reply state is shared with the transport's callbacks, so
 * reply_mutex_ guards it. Connecting first closes the connection before, and closing gives its
 * slot back.
 */
#include "data/server_client.h"

#include "core/settings.h"
#include "data/tcp_transport.h"

#include <algorithm>

ServerClient::ServerClient()
    : connect_timeout_ms_(setting_int(QStringLiteral("server/connect_timeout_ms"), 3000)),
      reply_timeout_ms_(setting_int(QStringLiteral("server/reply_timeout_ms"), 10000)) {
    tcp_transport::init_module_variables_a();
}

ServerClient::~ServerClient() { close_connection(); }

bool ServerClient::connect(const QString& host, [[maybe_unused]] int mode, quint16 port) {
    close_connection();
    const int handle = tcp_transport::acquire_connection_slot();
    if (handle == 0)
        return false;
    {
        std::lock_guard guard(reply_mutex_);
        // Cleared before connecting, since the callbacks belong to the new link from then on: half
        // a frame or a close left from the last connection must not count for this one.
        reader_.clear();
        reply_payload_.reset();
        link_closed_ = false;
    }
    tcp_transport::Callbacks callbacks{[this](int, QByteArrayView bytes) { on_receive(bytes); },
                                       [this](int) { on_close(); }};
    if (!tcp_transport::connect(handle, host, port, std::move(callbacks), connect_timeout_ms_)) {
        tcp_transport::release_connection_slot(handle);
        return false;
    }
    current_handle_ = handle;
    return true;
}

bool ServerClient::open() const { return current_handle_ > 0 && !tcp_transport::peer_closed(current_handle_); }

bool ServerClient::send_only(const WireValues& packet) {
    if (current_handle_ < 1)
        return false;
    {
        std::lock_guard guard(reply_mutex_);
        // A payload left from an earlier exchange would otherwise pass for the reply to this
        // packet.
        reply_payload_.reset();
    }
    send_lock_.enter();
    const bool sent = tcp_transport::send(current_handle_, encode_frame(packet));
    send_lock_.leave();
    return sent;
}

bool ServerClient::send_and_receive(const WireValues& packet, WireValues& reply, int wait_ms) {
    reply.clear();
    if (!send_only(packet))
        return false;
    // A closed link or a failed reader ends the wait too, rather than letting it run to the
    // time-out.
    const auto arrived = [this] {
        std::lock_guard guard(reply_mutex_);
        return reply_payload_ || link_closed_ || reader_.failed();
    };
    // With a reply time-out of 10000, a wait_ms of 2000 gives 2000, while 15000 and -1 both give
    // 10000.
    const int wait = wait_ms < 0 ? reply_timeout_ms_ : std::min(wait_ms, reply_timeout_ms_);
    tcp_transport::receive_here(current_handle_, wait, arrived);
    std::unique_lock lock(reply_mutex_);
    if (!reply_payload_)
        return false;
    const auto values = decode_values(*reply_payload_);
    reply_payload_.reset();
    if (!values)
        return false;
    reply = *values;
    return true;
}

bool ServerClient::close_connection() {
    if (current_handle_ < 1)
        return false;
    tcp_transport::close(current_handle_);
    tcp_transport::release_connection_slot(current_handle_);
    current_handle_ = 0;
    return true;
}

void ServerClient::on_receive(QByteArrayView bytes) {
    std::lock_guard guard(reply_mutex_);
    reader_.append(bytes);
    if (auto payload = reader_.next())
        reply_payload_ = std::move(payload);
}

void ServerClient::on_close() {
    std::lock_guard guard(reply_mutex_);
    link_closed_ = true;
}
