/*
 * Accepts the desk's connections on one thread and gives each its own relay thread, which opens a
 * connection to the server and copies bytes both ways. Bytes from the desk also pass through a
 * frame counter that belongs to that one connection, while the totals are atomics that a test can
 * read from its own thread. The list of open sockets, guarded by a mutex, lets the destructor wake
 * relays that are blocked waiting for data.
 */
#include "support/counting_relay.h"

#include "data/server_link.h"
#include "support/loopback_frames.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {
// The frames that begin in the desk's bytes as they arrive: each a 4-byte big-endian length, then
// that many bytes.
class FrameCounter {
public:
    // The state outlives a call because TCP may cut a frame anywhere: with bytes 00 00 at the end
    // of one read and 00 00 00 05 cut so that 00 05 opens the next, the frame is counted in the
    // second call and five body bytes are then skipped.
    int frames_begun(const char* data, ssize_t size) {
        int begun = 0;
        for (ssize_t i = 0; i < size;) {
            if (body_left_ > 0) {
                const ssize_t skipped = std::min<ssize_t>(body_left_, size - i);
                body_left_ -= skipped;
                i += skipped;
                continue;
            }
            header_ = (header_ << 8) | quint8(data[i++]);
            if (++header_bytes_ == 4) {
                body_left_ = header_;
                header_ = 0;
                header_bytes_ = 0;
                ++begun;
            }
        }
        return begun;
    }

private:
    quint32 header_ = 0;
    int header_bytes_ = 0;
    qint64 body_left_ = 0;
};
} // namespace

CountingRelay::CountingRelay(quint16 server_port) : server_port_(server_port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return;
    }
    // Set only after every step has succeeded; on failure it stays -1, which ok() reports, and no
    // thread is started.
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

CountingRelay::~CountingRelay() {
    stopping_ = true;
    if (listener_ >= 0)
        ::shutdown(listener_, SHUT_RDWR);
    // The acceptor is joined first because it alone adds to relays_; after this the vector no
    // longer changes and can be walked without the lock.
    if (acceptor_.joinable())
        acceptor_.join();
    {
        const std::lock_guard lock(open_mutex_);
        for (const int fd : open_sockets_)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& relay : relays_)
        relay.join();
    if (listener_ >= 0)
        ::close(listener_);
}

void CountingRelay::point_desk_here() const {
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(port_));
    disconnect_server();
}

void CountingRelay::reset_counts() {
    connections_ = 0;
    requests_ = 0;
}

void CountingRelay::accept_loop() {
    for (;;) {
        const int desk = ::accept(listener_, nullptr, nullptr);
        if (desk < 0 || stopping_) {
            if (desk >= 0)
                ::close(desk);
            return;
        }
        ++connections_;
        const std::lock_guard lock(open_mutex_);
        open_sockets_.push_back(desk);
        relays_.emplace_back([this, desk] { relay(desk); });
    }
}

// Both ways until either side closes; then both are closed.
void CountingRelay::relay(int desk) {
    const int server = connect_loopback(server_port_);
    if (server >= 0) {
        const std::lock_guard lock(open_mutex_);
        open_sockets_.push_back(server);
    }
    FrameCounter frames;
    pollfd ends[2] = {{desk, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    while (server >= 0 && !stopping_) {
        if (::poll(ends, 2, -1) < 0)
            break;
        bool open = true;
        for (int from = 0; from < 2 && open; ++from) {
            if (ends[from].revents == 0)
                continue;
            const ssize_t got = ::recv(ends[from].fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                open = false;
            else if (from == 0)
                requests_ += frames.frames_begun(buffer, got);
            open = open && send_all(ends[1 - from].fd, buffer, got);
        }
        if (!open)
            break;
    }
    const std::lock_guard lock(open_mutex_);
    for (const int fd : {desk, server}) {
        if (fd < 0)
            continue;
        // Erased and closed under one lock, so the destructor cannot shut down a descriptor number
        // that the system has since given to something else.
        std::erase(open_sockets_, fd);
        ::close(fd);
    }
}
