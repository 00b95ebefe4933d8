#include "echo_peer.h"

#include "core/byte_buffers.h"

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

EchoPeer::EchoPeer(QByteArray reply_frame) : reply_(new QByteArray(std::move(reply_frame))) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1024);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    poller_ = ::epoll_create1(0);
    stop_ = ::eventfd(0, EFD_NONBLOCK);
    for (const int fd : {listener_, stop_}) {
        epoll_event event{EPOLLIN, {.fd = fd}};
        ::epoll_ctl(poller_, EPOLL_CTL_ADD, fd, &event);
    }
    thread_ = std::thread(&EchoPeer::serve, this);
}

EchoPeer::~EchoPeer() {
    const quint64 one = 1;
    [[maybe_unused]] ssize_t written = ::write(stop_, &one, sizeof one);
    thread_.join();
    ::close(listener_);
    ::close(poller_);
    ::close(stop_);
    delete reply_.load();
}

void EchoPeer::answer_with(QByteArray reply_frame) {
    // Set only between measures, while no exchange is under way.
    delete reply_.exchange(new QByteArray(std::move(reply_frame)));
}

void EchoPeer::serve() {
    std::unordered_map<int, QByteArray> pending; // bytes of a frame not yet whole, by socket
    epoll_event events[64];
    for (;;) {
        const int count = ::epoll_wait(poller_, events, 64, -1);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == stop_) {
                for (const auto& [socket, bytes] : pending)
                    ::close(socket);
                return;
            }
            if (fd == listener_) {
                int accepted;
                while ((accepted = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
                    epoll_event event{EPOLLIN, {.fd = accepted}};
                    ::epoll_ctl(poller_, EPOLL_CTL_ADD, accepted, &event);
                    pending[accepted];
                }
                continue;
            }
            char buffer[64 * 1024];
            const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
            if (received <= 0) {
                ::close(fd);
                pending.erase(fd);
                continue;
            }
            QByteArray& bytes = pending[fd];
            bytes.append(buffer, received);
            while (bytes.size() >= 4 && bytes.size() >= 4 + qsizetype(get_u32(bytes.constData()))) {
                bytes.remove(0, 4 + get_u32(bytes.constData()));
                const QByteArray& reply = *reply_.load();
                [[maybe_unused]] ssize_t sent = ::send(fd, reply.constData(), reply.size(), MSG_NOSIGNAL);
            }
        }
    }
}
