#pragma once
// A loopback TCP relay between the front desk and the real server that counts what the desk asks:
// the connections it opens and the request frames it sends on them (a batch is one frame). A frame is
// counted before it is passed on, so once the desk has its reply the count includes the request.
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CountingRelay {
public:
    explicit CountingRelay(quint16 server_port);
    ~CountingRelay();
    CountingRelay(const CountingRelay&) = delete;
    CountingRelay& operator=(const CountingRelay&) = delete;

    bool ok() const { return listener_ >= 0; }
    quint16 port() const { return port_; }
    // The desk's next connection goes through the relay; the one it holds is closed.
    void point_desk_here() const;
    // From zero again, for the operation about to be counted.
    void reset_counts();
    int connections() const { return connections_; }
    int requests() const { return requests_; }

private:
    void accept_loop();
    void relay(int desk);

    quint16 server_port_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    std::mutex open_mutex_;
    std::vector<int> open_sockets_; // shut down on destruction, which ends their relays
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};
