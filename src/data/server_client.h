#pragma once
// The one object through which the front desk reaches the store server: connect, send a packet and
// wait (bounded) for its whole reply, close. The time-outs are read from the settings when it is made.
// The server link keeps its connection open between exchanges; only the GUI thread uses it (the
// transport's worker thread only hands it bytes and closes).
#include "data/connection_lock.h"
#include "protocol/wire_codec.h"

#include <mutex>
#include <optional>

class ServerClient {
public:
    ServerClient();
    ~ServerClient();

    // `mode` is 1 at every call site and changes nothing. False when the host does not answer within
    // the connect time-out; the current handle then stays 0.
    bool connect(const QString& host, int mode, quint16 port);
    // A connection is open and the server has not closed it (an idle close, a restart, a reset).
    bool open() const;
    // One request, one reply. False (and an empty reply) when the link breaks, the reply does not
    // come within the reply time-out (or the shorter wait given) or is not a well-formed frame.
    // The packet last sent ahead is not sent again: its reply is the one waited for.
    bool send_and_receive(const WireValues& packet, WireValues& reply, int wait_ms = -1);
    // Sends the packet now, its reply to be taken by send_and_receive of the same packet, so that the
    // server answers it while this side is busy with the reply before. The server answers a
    // connection's frames in order: another packet first waits for that reply and drops it.
    bool send_ahead(const WireValues& packet);
    int reply_timeout_ms() const { return reply_timeout_ms_; }
    // False when no connection is open.
    bool close_connection();
    int current_handle() const { return current_handle_; }

private:
    // Sends without waiting for the reply.
    bool send_only(const WireValues& packet);
    // The reply to the packet sent last.
    bool receive(WireValues& reply, int wait_ms);
    void on_receive(QByteArrayView bytes);
    void on_close();

    const int connect_timeout_ms_;
    const int reply_timeout_ms_;
    int current_handle_ = 0;
    connection_lock send_lock_; // one send at a time on the connection
    std::mutex reply_mutex_;
    FrameReader reader_;
    std::optional<QByteArray> reply_payload_;
    bool link_closed_ = false;
    std::optional<WireValues> sent_ahead_; // its reply not yet taken
};
