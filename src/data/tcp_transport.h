#pragma once
// The TCP client under the server client: a table of 500 connection records addressed by 1-based
// handles, and one completion worker thread, shared by every open connection, that hands received
// bytes to the receive callback and writes what a send could not write at once.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace tcp_transport {

constexpr int kConnectionCount = 500;
// A send is refused while more than this many bytes are still queued on the connection.
constexpr qint64 kMaxQueuedBytes = 5'000'000;

struct Callbacks {
    std::function<void(int handle, QByteArrayView bytes)> on_receive;
    // Runs before the socket is closed.
    std::function<void(int handle)> on_close;
};

// The transport's module initialiser (start-up runs it by this name): makes the tables and starts the
// completion worker once; a second call does nothing.
void init_module_variables_a();

// Takes a free slot (its in-use flag set under the table lock); 0 when all 500 are in use.
int acquire_connection_slot();
// Clears the in-use flag and stamps the release time; nothing for a handle below 1.
void release_connection_slot(int handle);
bool slot_in_use(int handle);
QDateTime slot_release_time(int handle);

// Connects the record of `handle` to host:port (a name or an IPv4/IPv6 address) within timeout_ms and
// hands it to the worker. False when the name does not resolve or no address answers in time.
bool connect(int handle, const QString& host, quint16 port, Callbacks callbacks, int timeout_ms);
// Sends the bytes unchanged, queuing what the socket does not take at once; `queued` receives the
// count still queued before this send.
bool send(int handle, QByteArrayView bytes, qint64* queued = nullptr);
// Bytes accepted by send() and not yet written to the socket.
qint64 queued_bytes(int handle);
// Closes the connection: the close callback first, then the socket. Safe on a closed handle. Once it
// returns, no callback of the connection runs any more.
void close(int handle);
bool is_open(int handle);
// The connection is closed, or its peer has closed or reset it, as the socket tells now: the worker
// may not have seen it yet.
bool peer_closed(int handle);
// The calling thread receives for the connection itself, handing the bytes to the receive callback,
// until `satisfied` holds, the link breaks or timeout_ms pass; the worker leaves the connection alone
// meanwhile, so that a reply costs no hand-over between threads. Returns `satisfied()`.
bool receive_here(int handle, int timeout_ms, const std::function<bool()>& satisfied);

} // namespace tcp_transport
