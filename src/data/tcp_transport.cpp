#include "data/tcp_transport.h"

#include <QDateTime>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace tcp_transport {
namespace {

struct ConnectionRecord {
    std::mutex lock;
    std::condition_variable changed; // a delivery or a close has ended
    int socket = -1;
    Callbacks callbacks;
    QByteArray outgoing;
    qint64 queued = 0;
    bool closing = false;
    bool delivering = false; // the worker is reading or in a callback of this record
};

struct ConnectionSlot {
    bool in_use = false;
    QDateTime release_time;
};

struct Tables {
    std::array<ConnectionRecord, kConnectionCount> records;
    std::array<ConnectionSlot, kConnectionCount> connection_slots;
    std::mutex table_lock;
    int poller = -1;
    std::thread::id worker_id;
};

Tables* tables = nullptr;

Tables& module_tables() {
    init_module_variables_a();
    return *tables;
}

bool valid_handle(int handle) { return handle >= 1 && handle <= kConnectionCount; }

ConnectionRecord* record_of(int handle) {
    return valid_handle(handle) ? &module_tables().records[handle - 1] : nullptr;
}

// The caller holds the table lock while it reads or changes the slot.
ConnectionSlot* slot_of(int handle) {
    return valid_handle(handle) ? &module_tables().connection_slots[handle - 1] : nullptr;
}

bool on_worker() { return std::this_thread::get_id() == module_tables().worker_id; }

void watch(int socket, int handle, bool writes, int operation) {
    epoll_event event{};
    event.events = EPOLLIN | (writes ? quint32(EPOLLOUT) : 0);
    event.data.u32 = quint32(handle);
    ::epoll_ctl(module_tables().poller, operation, socket, &event);
}

// The close callback runs while the socket is still open; only then is the socket closed. The caller
// has set `closing` under the record lock, so that nobody else closes it.
void close_socket(ConnectionRecord& record, int handle, int socket, const Callbacks& callbacks) {
    ::epoll_ctl(module_tables().poller, EPOLL_CTL_DEL, socket, nullptr);
    if (callbacks.on_close)
        callbacks.on_close(handle);
    ::close(socket);
    std::lock_guard guard(record.lock);
    record.socket = -1;
    record.closing = false;
    record.outgoing.clear();
    record.queued = 0;
    record.changed.notify_all();
}

// Writes what the socket takes now; false when the connection broke. The caller holds the record lock.
bool write_queued(ConnectionRecord& record) {
    while (!record.outgoing.isEmpty()) {
        const ssize_t sent = ::send(record.socket, record.outgoing.constData(), record.outgoing.size(),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        record.outgoing.remove(0, sent);
        record.queued -= sent;
    }
    return true;
}

// One readiness report of the poller: received bytes go to the callback with no lock held; an end of
// stream or a broken link closes the connection.
void serve_event(int handle, quint32 events) {
    ConnectionRecord& record = *record_of(handle);
    std::unique_lock lock(record.lock);
    if (record.socket < 0 || record.closing || record.delivering)
        return; // a report about a connection closed since, or one a waiting caller reads itself
    bool broken = false;
    if (events & EPOLLOUT) {
        broken = !write_queued(record);
        if (!broken && record.outgoing.isEmpty())
            watch(record.socket, handle, false, EPOLL_CTL_MOD);
    }
    const int socket = record.socket;
    const Callbacks callbacks = record.callbacks;
    if (!broken && (events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
        record.delivering = true;
        lock.unlock();
        char buffer[64 * 1024];
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received > 0 && callbacks.on_receive)
            callbacks.on_receive(handle, QByteArrayView(buffer, received));
        broken = received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        lock.lock();
        record.delivering = false;
        record.changed.notify_all();
    }
    if (!broken || record.closing || record.socket != socket)
        return;
    record.closing = true;
    lock.unlock();
    close_socket(record, handle, socket, callbacks);
}

void completion_worker(int poller) {
    epoll_event events[64];
    for (;;) {
        const int count = ::epoll_wait(poller, events, 64, -1);
        for (int i = 0; i < count; ++i)
            serve_event(int(events[i].data.u32), events[i].events);
    }
}

int connect_socket(const QString& host, quint16 port, int timeout_ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0)
        return -1;
    int result = -1;
    for (addrinfo* address = found; address && result < 0; address = address->ai_next) {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        // A blocking connect bounded by the send time-out costs no extra wait for the handshake; every
        // later send and receive is non-blocking by its own flag.
        const timeval bound{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        const int error = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0 ? 0 : errno;
        if (error == 0)
            result = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace

void init_module_variables_a() {
    static std::once_flag once;
    std::call_once(once, [] {
        tables = new Tables;
        tables->poller = ::epoll_create1(EPOLL_CLOEXEC);
        std::thread worker(completion_worker, tables->poller);
        tables->worker_id = worker.get_id();
        worker.detach(); // serves every connection for the life of the program
    });
}

int acquire_connection_slot() {
    Tables& t = module_tables();
    std::lock_guard guard(t.table_lock);
    for (int i = 0; i < kConnectionCount; ++i) {
        if (!t.connection_slots[i].in_use) {
            t.connection_slots[i].in_use = true;
            return i + 1;
        }
    }
    return 0;
}

void release_connection_slot(int handle) {
    ConnectionSlot* slot = slot_of(handle);
    if (!slot)
        return;
    std::lock_guard guard(module_tables().table_lock);
    if (slot->in_use) {
        slot->in_use = false;
        slot->release_time = QDateTime::currentDateTime();
    }
}

bool slot_in_use(int handle) {
    ConnectionSlot* slot = slot_of(handle);
    if (!slot)
        return false;
    std::lock_guard guard(module_tables().table_lock);
    return slot->in_use;
}

QDateTime slot_release_time(int handle) {
    ConnectionSlot* slot = slot_of(handle);
    if (!slot)
        return {};
    std::lock_guard guard(module_tables().table_lock);
    return slot->release_time;
}

bool connect(int handle, const QString& host, quint16 port, Callbacks callbacks, int timeout_ms) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return false;
    close(handle);
    const int fd = connect_socket(host, port, timeout_ms);
    if (fd < 0)
        return false;
    {
        std::lock_guard guard(record->lock);
        record->socket = fd;
        record->callbacks = std::move(callbacks);
        record->outgoing.clear();
        record->queued = 0;
        record->closing = false;
    }
    watch(fd, handle, false, EPOLL_CTL_ADD);
    return true;
}

bool send(int handle, QByteArrayView bytes, qint64* queued) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return false;
    std::lock_guard guard(record->lock);
    if (queued)
        *queued = record->queued;
    if (record->socket < 0 || record->closing || record->queued > kMaxQueuedBytes)
        return false;
    const bool was_idle = record->outgoing.isEmpty();
    record->outgoing.append(bytes);
    record->queued += bytes.size();
    if (!was_idle)
        return true; // the worker writes it after what waits before it
    if (!write_queued(*record))
        return false;
    if (!record->outgoing.isEmpty())
        watch(record->socket, handle, true, EPOLL_CTL_MOD);
    return true;
}

qint64 queued_bytes(int handle) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return 0;
    std::lock_guard guard(record->lock);
    return record->queued;
}

void close(int handle) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return;
    std::unique_lock lock(record->lock);
    // A close from a callback runs on the worker, which is not waited for.
    if (!on_worker())
        record->changed.wait(lock, [record] { return !record->delivering && !record->closing; });
    if (record->socket < 0 || record->closing) {
        record->callbacks = {};
        return;
    }
    record->closing = true;
    const int socket = record->socket;
    const Callbacks callbacks = std::exchange(record->callbacks, {});
    lock.unlock();
    close_socket(*record, handle, socket, callbacks);
}

bool receive_here(int handle, int timeout_ms, const std::function<bool()>& satisfied) {
    ConnectionRecord* record = record_of(handle);
    if (!record || on_worker())
        return false;
    std::unique_lock lock(record->lock);
    record->changed.wait(lock, [record] { return !record->delivering && !record->closing; });
    if (record->socket < 0)
        return false;
    record->delivering = true; // the worker leaves the connection to this thread now
    const int socket = record->socket;
    const Callbacks callbacks = record->callbacks;
    lock.unlock();
    ::epoll_ctl(module_tables().poller, EPOLL_CTL_DEL, socket, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool broken = false;
    while (!broken && !satisfied()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        lock.lock();
        pollfd ready{socket, short(POLLIN | (record->outgoing.isEmpty() ? 0 : POLLOUT)), 0};
        lock.unlock();
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            break;
        if (ready.revents & POLLOUT) {
            lock.lock();
            broken = !write_queued(*record);
            lock.unlock();
        }
        if (!broken && (ready.revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[64 * 1024];
            const ssize_t received = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (received > 0 && callbacks.on_receive)
                callbacks.on_receive(handle, QByteArrayView(buffer, received));
            broken = received == 0 || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        }
    }
    lock.lock();
    record->delivering = false;
    record->changed.notify_all();
    if (broken) {
        record->closing = true;
        lock.unlock();
        close_socket(*record, handle, socket, callbacks);
    } else {
        watch(socket, handle, !record->outgoing.isEmpty(), EPOLL_CTL_ADD);
        lock.unlock();
    }
    return satisfied();
}

bool is_open(int handle) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return false;
    std::lock_guard guard(record->lock);
    return record->socket >= 0;
}

bool peer_closed(int handle) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return true;
    std::lock_guard guard(record->lock);
    if (record->socket < 0 || record->closing)
        return true;
    pollfd state{record->socket, POLLRDHUP, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

} // namespace tcp_transport
