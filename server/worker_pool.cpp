#include "server/worker_pool.h"

#include "server/group_writer.h"
#include "server/password_work.h"
#include "server/worker.h"

#include <QDebug>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A burst of front desks connecting at once waits in the kernel instead of being dropped.
constexpr int kListenBacklog = 1024;

// The one listening socket of the port, shared by every worker. No SO_REUSEPORT: a port another
// program (a second qelmar-server too) already listens on refuses the bind. -1 with the reason.
int listening_socket(const QString& address, quint16 port, quint16* bound, QString* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.toLatin1().constData(), QByteArray::number(port).constData(), &hints, &found) != 0) {
        *error = QStringLiteral("no address: ") + address;
        return -1;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // Only a restart over connections still in TIME_WAIT; Linux never lets it join a listening port.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool bound_here = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0;
    const int bind_errno = errno;
    const bool listening = bound_here && ::listen(fd, kListenBacklog) == 0;
    const int failure = bound_here ? errno : bind_errno;
    ::freeaddrinfo(found);
    if (!listening) {
        *error = failure == EADDRINUSE ? QStringLiteral("端口 %1 已被占用（地址 %2）").arg(port).arg(address)
                                       : QString::fromLocal8Bit(std::strerror(failure));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    *bound = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    return fd;
}
} // namespace

WorkerPool::WorkerPool() = default;

// The workers stop before the hash pool and the writer they hand requests to; the pool's last
// requests go to workers that are still there.
WorkerPool::~WorkerPool() {
    for (const auto& worker : workers_)
        worker->stop();
    hashes_.reset();
    writer_.reset();
    workers_.clear();
    if (listener_ >= 0)
        ::close(listener_);
}

bool WorkerPool::start(const ServerSettings& settings, QString* error) {
    // The port first: a server whose port is taken stops before it does anything else.
    port_ = settings.port;
    listener_ = listening_socket(settings.listen_address, port_, &port_, error);
    if (listener_ < 0)
        return false;
    if (settings.storage.driver != QStringLiteral("QPSQL")) {
        writer_ = std::make_unique<GroupWriter>();
        if (!writer_->start(settings.storage, error))
            return false;
    }
    hashes_ = std::make_unique<HashPool>(settings.hash_threads);
    by_address_ = std::make_unique<AddressCounts>(settings.max_connections_per_address);
    const int count = worker_count(settings);
    qInfo().noquote() << "connection cap" << settings.max_connections << "(" << settings.max_connections_per_address
                      << "an address ), bytes of incomplete frames at most"
                      << settings.max_incomplete_frame_bytes;
    for (int i = 0; i < count; ++i) {
        const ConnectionLimits limits{settings.idle_timeout_ms,
                                      settings.frame_timeout_ms,
                                      settings.first_frame_timeout_ms,
                                      settings.max_connections,
                                      &open_connections_,
                                      by_address_.get(),
                                      settings.max_incomplete_frame_bytes,
                                      &incomplete_frame_bytes_};
        workers_.push_back(std::make_unique<Worker>(listener_, limits, writer_.get(), hashes_.get()));
        if (!workers_.back()->start(settings.storage, error))
            return false;
    }
    return true;
}
