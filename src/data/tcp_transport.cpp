#include "data/tcp_transport.h"

#include <QDateTime>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tcp_transport {
namespace {

struct ConnectionRecord {
    std::mutex lock;
    int socket = -1;
    int wake_read = -1, wake_write = -1;
    std::thread worker;
    Callbacks callbacks;
    QByteArray outgoing;
    qint64 queued = 0;
    bool stopping = false;
    bool closing = false;
};

struct ConnectionSlot {
    bool in_use = false;
    QDateTime release_time;
};

struct Tables {
    std::array<ConnectionRecord, kConnectionCount> records;
    std::array<ConnectionSlot, kConnectionCount> connection_slots;
    std::mutex table_lock;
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

void wake(ConnectionRecord& record) {
    if (record.wake_write >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(record.wake_write, &byte, 1);
    }
}

// The close callback runs while the socket is still open; only then is the socket closed.
void finish_close(ConnectionRecord& record, int handle) {
    Callbacks callbacks;
    int socket = -1;
    {
        std::lock_guard guard(record.lock);
        if (record.closing || record.socket < 0)
            return;
        record.closing = true;
        socket = record.socket;
        callbacks = record.callbacks;
        record.queued = 0;
        record.outgoing.clear();
    }
    if (callbacks.on_close)
        callbacks.on_close(handle);
    ::close(socket);
    std::lock_guard guard(record.lock);
    record.socket = -1;
    record.closing = false;
    record.stopping = true;
}

// Writes what the socket takes now; false when the connection broke.
bool write_queued(ConnectionRecord& record) {
    std::lock_guard guard(record.lock);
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

enum class ReadResult { Delivered, Closed, Nothing };

ReadResult read_available(ConnectionRecord& record, int handle) {
    char buffer[64 * 1024];
    const ssize_t received = ::recv(record.socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (received < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? ReadResult::Nothing
                                                                          : ReadResult::Closed;
    if (received == 0)
        return ReadResult::Closed;
    std::function<void(int, QByteArrayView)> on_receive;
    {
        std::lock_guard guard(record.lock);
        on_receive = record.callbacks.on_receive;
    }
    if (on_receive)
        on_receive(handle, QByteArrayView(buffer, received));
    return ReadResult::Delivered;
}

void completion_worker(int handle) {
    ConnectionRecord& record = *record_of(handle);
    for (;;) {
        pollfd fds[2];
        {
            std::lock_guard guard(record.lock);
            if (record.stopping)
                return;
            fds[0] = {record.socket, short(POLLIN | (record.outgoing.isEmpty() ? 0 : POLLOUT)), 0};
            fds[1] = {record.wake_read, POLLIN, 0};
        }
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            finish_close(record, handle);
            return;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(record.wake_read, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (read_available(record, handle) == ReadResult::Closed) {
                finish_close(record, handle);
                return;
            }
        }
        if ((fds[0].revents & POLLOUT) && !write_queued(record)) {
            finish_close(record, handle);
            return;
        }
    }
}

void close_wake_pipe(ConnectionRecord& record) {
    if (record.wake_read >= 0)
        ::close(record.wake_read);
    if (record.wake_write >= 0)
        ::close(record.wake_write);
    record.wake_read = record.wake_write = -1;
}

void join_worker(ConnectionRecord& record) {
    if (record.worker.joinable() && record.worker.get_id() != std::this_thread::get_id())
        record.worker.join();
}

// Ends the worker and waits for it (unless called from the worker itself); the socket stays open.
void stop_worker(ConnectionRecord& record) {
    {
        std::lock_guard guard(record.lock);
        record.stopping = true;
        wake(record);
    }
    join_worker(record);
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
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                address->ai_protocol);
        if (fd < 0)
            continue;
        int error = 0;
        if (::connect(fd, address->ai_addr, address->ai_addrlen) < 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd pending{fd, POLLOUT, 0};
                error = ETIMEDOUT;
                if (::poll(&pending, 1, timeout_ms) == 1) {
                    socklen_t size = sizeof error;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
                }
            }
        }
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
    std::call_once(once, [] { tables = new Tables; });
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
    int wake_pipe[2];
    if (::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) < 0) {
        ::close(fd);
        return false;
    }
    {
        std::lock_guard guard(record->lock);
        record->socket = fd;
        record->wake_read = wake_pipe[0];
        record->wake_write = wake_pipe[1];
        record->callbacks = std::move(callbacks);
        record->outgoing.clear();
        record->queued = 0;
        record->stopping = false;
        record->closing = false;
    }
    record->worker = std::thread(completion_worker, handle);
    return true;
}

bool send(int handle, QByteArrayView bytes, qint64* queued) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return false;
    std::lock_guard guard(record->lock);
    if (queued)
        *queued = record->queued;
    if (record->socket < 0 || record->closing || record->stopping || record->queued > kMaxQueuedBytes)
        return false;
    record->outgoing.append(bytes);
    record->queued += bytes.size();
    wake(*record);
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
    stop_worker(*record);
    finish_close(*record, handle);
    if (record->worker.joinable())
        return; // called from the worker's own callback: the worker ends by itself
    std::lock_guard guard(record->lock);
    close_wake_pipe(*record);
    record->callbacks = {};
}

bool is_open(int handle) {
    ConnectionRecord* record = record_of(handle);
    if (!record)
        return false;
    std::lock_guard guard(record->lock);
    return record->socket >= 0;
}

} // namespace tcp_transport
