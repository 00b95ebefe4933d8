#pragma once
// The bare loopback peer the server is measured against: a minimal epoll server on its own thread
// that answers every whole frame at once with the same reply bytes the store server gives.
#include <QByteArray>
#include <atomic>
#include <thread>

class EchoPeer {
public:
    explicit EchoPeer(QByteArray reply_frame);
    ~EchoPeer();
    quint16 port() const { return port_; }
    // The bytes every frame is answered with from now on.
    void answer_with(QByteArray reply_frame);

private:
    void serve();

    std::atomic<QByteArray*> reply_;
    int listener_ = -1;
    int poller_ = -1;
    int stop_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};
