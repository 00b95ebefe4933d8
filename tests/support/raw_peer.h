/*
 * Binds a loopback listener in the constructor, on a port the system picks, then hands accepted
 * connections to the given function on a background thread. They are served one after another, so
 * a second connection waits until the first call has returned. The destructor shuts the listener
 * down to end a pending accept and joins the thread.
 */
#pragma once
// A bare loopback TCP peer for transport tests: listens, accepts one connection and does what the
// test tells it to.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

class RawPeer {
public:
    // The function gets the connected socket and must leave it open, since the thread closes it
    // once the call returns.
    explicit RawPeer(std::function<void(int)> serve, bool ipv6 = false, int accepts = 1) {
        listener_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (ipv6) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            ok_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ok_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        ok_ = ok_ && ::listen(listener_, 4) == 0;
        sockaddr_storage bound{};
        socklen_t size = sizeof bound;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
        port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
        thread_ = std::thread([this, serve, accepts] {
            for (int i = 0; i < accepts; ++i) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd < 0)
                    return;
                // Counted before serving, so accepted() already includes a connection whose
                // function is still running.
                ++accepted_;
                serve(fd);
                ::close(fd);
            }
        });
    }
    ~RawPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // This waits for a running serve call, which the listener's shutdown does not interrupt.
        if (thread_.joinable())
            thread_.join();
    }
    bool ok() const { return ok_; }
    unsigned short port() const { return port_; }
    int accepted() const { return accepted_; }

private:
    int listener_ = -1;
    bool ok_ = false;
    unsigned short port_ = 0;
    std::atomic<int> accepted_{0};
    std::thread thread_;
};
