#include "load.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

double micros_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// From 127.0.0.1 unless another loopback address is given: the desks of a shop each have their own,
// and the server lets one address hold only its share of the connections.
int connect_loopback(quint16 port, quint32 from = INADDR_LOOPBACK) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    if (from != INADDR_LOOPBACK && ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) < 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool receive_all(int fd, char* into, size_t size) {
    return ::recv(fd, into, size, MSG_WAITALL) == ssize_t(size);
}

// One request and its whole reply; true when the reply says OK.
bool exchange(int fd, const QByteArray& frame) {
    if (::send(fd, frame.constData(), frame.size(), MSG_NOSIGNAL) != frame.size())
        return false;
    unsigned char length[4];
    if (!receive_all(fd, reinterpret_cast<char*>(length), 4))
        return false;
    const size_t size = (size_t(length[0]) << 24) | (size_t(length[1]) << 16) | (size_t(length[2]) << 8) | length[3];
    thread_local std::vector<char> payload;
    payload.resize(size);
    // The first value is the status text: u32 count, u8 kind, u32 size, then "OK".
    return receive_all(fd, payload.data(), size) && size >= 11 && std::memcmp(payload.data() + 9, "OK", 2) == 0;
}

// Each client's requests carry ids no other request of the run has, made as the front desk makes
// them: the time in milliseconds first, so that they sort in the order they are made.
class IdStamp {
public:
    explicit IdStamp(int client)
        : salt_(quint16(QRandomGenerator::global()->generate())), client_(qToBigEndian(quint32(client))) {}
    void stamp(RequestFrame& frame) {
        if (!frame.fresh_ids)
            return;
        char* id = frame.bytes.data() + frame.bytes.size() - 16;
        const quint64 time = qToBigEndian(quint64(QDateTime::currentMSecsSinceEpoch()) << 16);
        const quint32 count = qToBigEndian(++count_);
        std::memcpy(id, &time, 6);
        std::memcpy(id + 6, &salt_, 2);
        std::memcpy(id + 8, &client_, 4);
        std::memcpy(id + 12, &count, 4);
    }

private:
    quint16 salt_;
    quint32 client_;
    quint32 count_ = 0;
};

bool fresh_exchange(quint16 port, const QByteArray& frame, quint32 from = INADDR_LOOPBACK) {
    const int fd = connect_loopback(port, from);
    if (fd < 0)
        return false;
    const bool ok = exchange(fd, frame);
    ::close(fd);
    return ok;
}

// Runs `client` on every thread, counting from the end of the warm-up to the end.
template <typename Client> void run_clients(int clients, double seconds, Client client) {
    std::atomic<bool> counting{false}, stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] { client(i, counting, stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    counting = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    counting = false;
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
}
} // namespace

QByteArray reply_frame(quint16 port, const QByteArray& frame) {
    const int fd = connect_loopback(port);
    if (fd < 0)
        return {};
    QByteArray reply(4, '\0');
    if (::send(fd, frame.constData(), frame.size(), MSG_NOSIGNAL) == frame.size() && receive_all(fd, reply.data(), 4)) {
        const auto* length = reinterpret_cast<const unsigned char*>(reply.constData());
        const qsizetype size = (qsizetype(length[0]) << 24) | (length[1] << 16) | (length[2] << 8) | length[3];
        reply.resize(4 + size);
        if (!receive_all(fd, reply.data() + 4, size))
            reply.clear();
    } else {
        reply.clear();
    }
    ::close(fd);
    return reply;
}

Latencies fresh_round_trips(quint16 port, const RequestFrame& frame, int count) {
    Latencies result;
    RequestFrame mine = frame;
    IdStamp ids(0);
    for (int i = 0; i < count; ++i) {
        ids.stamp(mine);
        const Clock::time_point start = Clock::now();
        if (fresh_exchange(port, mine.bytes))
            result.micros.push_back(micros_since(start));
        else
            ++result.failures;
    }
    return result;
}

namespace {
// One thread's share of the kept connections, each with one request out at a time, as pgbench -j runs
// its clients; the replies it counted.
qint64 serve_kept_connections(quint16 port, const RequestFrame& frame, int connections, int first_client,
                              const std::atomic<bool>& counting, const std::atomic<bool>& stop,
                              std::atomic<int>& failed) {
    struct Kept {
        int fd;
        RequestFrame frame;
        IdStamp ids;
        QByteArray received;
    };
    const int poller = ::epoll_create1(0);
    std::vector<Kept> kept;
    kept.reserve(connections);
    for (int i = 0; i < connections; ++i)
        kept.push_back({connect_loopback(port), frame, IdStamp(first_client + i), {}});
    const auto send_next = [](Kept& k) {
        k.ids.stamp(k.frame);
        return ::send(k.fd, k.frame.bytes.constData(), k.frame.bytes.size(), MSG_NOSIGNAL) == k.frame.bytes.size();
    };
    for (int i = 0; i < connections; ++i) {
        epoll_event event{EPOLLIN, {.u32 = quint32(i)}};
        ::epoll_ctl(poller, EPOLL_CTL_ADD, kept[i].fd, &event);
        if (kept[i].fd < 0 || !send_next(kept[i]))
            ++failed;
    }
    qint64 counted = 0;
    epoll_event events[64];
    while (!stop) {
        const int count = ::epoll_wait(poller, events, 64, 100);
        for (int e = 0; e < count; ++e) {
            Kept& k = kept[events[e].data.u32];
            char buffer[64 * 1024];
            const ssize_t got = ::recv(k.fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ++failed;
                ::epoll_ctl(poller, EPOLL_CTL_DEL, k.fd, nullptr);
                continue;
            }
            k.received.append(buffer, got);
            while (k.received.size() >= 4) {
                const auto* length = reinterpret_cast<const unsigned char*>(k.received.constData());
                const qsizetype size = (qsizetype(length[0]) << 24) | (length[1] << 16) | (length[2] << 8) | length[3];
                if (k.received.size() < 4 + size)
                    break;
                const bool ok = size >= 11 && std::memcmp(k.received.constData() + 13, "OK", 2) == 0;
                k.received.remove(0, 4 + size);
                if (!ok)
                    ++failed;
                else if (counting)
                    ++counted;
                if (!send_next(k))
                    ++failed;
            }
        }
    }
    for (const Kept& k : kept)
        ::close(k.fd);
    ::close(poller);
    return counted;
}
} // namespace

double kept_throughput(quint16 port, const RequestFrame& frame, int clients, double seconds, int* failures) {
    std::atomic<qint64> answered{0};
    std::atomic<int> failed{0};
    const int threads = std::max(1, std::min(clients, int(std::thread::hardware_concurrency())));
    run_clients(threads, seconds, [&](int thread, const std::atomic<bool>& counting, const std::atomic<bool>& stop) {
        // The clients dealt out over the threads as evenly as they go.
        const int first = thread * clients / threads, last = (thread + 1) * clients / threads;
        answered += serve_kept_connections(port, frame, last - first, first, counting, stop, failed);
    });
    if (failures)
        *failures = failed;
    return double(answered) / seconds;
}

Latencies fresh_load(quint16 port, const RequestFrame& frame, int clients, double seconds) {
    Latencies result;
    std::mutex mutex;
    run_clients(clients, seconds, [&](int client, const std::atomic<bool>& counting, const std::atomic<bool>& stop) {
        RequestFrame mine = frame;
        IdStamp ids(client);
        const quint32 desk_address = 0x7F000100u + quint32(client % 250) + 1; // 127.0.1.x, one per desk
        Latencies own;
        while (!stop) {
            ids.stamp(mine);
            const Clock::time_point start = Clock::now();
            const bool ok = fresh_exchange(port, mine.bytes, desk_address);
            if (!counting)
                continue;
            if (ok)
                own.micros.push_back(micros_since(start));
            else
                ++own.failures;
        }
        std::lock_guard guard(mutex);
        result.micros.insert(result.micros.end(), own.micros.begin(), own.micros.end());
        result.failures += own.failures;
    });
    return result;
}
