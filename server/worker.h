#pragma once
// One database worker: a thread with its own storage connection, accepting from the pool's listening
// socket on the front desks' port. It serves the connections it accepts itself: cuts their byte streams into
// frames and answers each query at once, so that a query never waits for another thread. A
// connection has one frame answered at a time, so its frames are answered in order. Writes go to the
// group writer when there is one (SQLite), else they are applied here in their own transaction.
// Bad input or a connection idle for the idle time-out closes only that connection.
#include "protocol/wire_codec.h"
#include "server/address_counts.h"
#include "server/group_writer.h"
#include "server/password_work.h"
#include "server/storage.h"

#include <QByteArray>
#include <atomic>
#include <sys/epoll.h>
#include <thread>
#include <unordered_map>
#include <vector>

// What bounds a worker's connections; `open_connections` and `by_address` count those of every worker.
struct ConnectionLimits {
    int idle_timeout_ms;
    int frame_timeout_ms;
    int first_frame_timeout_ms; // from the connect to the first whole frame
    int max_connections;
    std::atomic<int>* open_connections;
    AddressCounts* by_address;
    qint64 max_incomplete_frame_bytes;
    std::atomic<qint64>* incomplete_frame_bytes; // what every worker's frame readers take in memory
};

// Requests whose password hashes the hash pool has worked out, on their way back to their worker,
// which the wake-up tells.
class PreparedBox {
public:
    explicit PreparedBox(int wake_fd) : wake_fd_(wake_fd) {}
    void put(quint64 connection, Request request);
    std::vector<std::pair<quint64, Request>> take();

private:
    int wake_fd_;
    std::mutex mutex_;
    std::vector<std::pair<quint64, Request>> requests_;
};

class Worker {
public:
    Worker(int listener, const ConnectionLimits& limits, GroupWriter* writer, HashPool* hashes);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Opens the worker's connection on its thread; false, with the driver's reason, when it cannot.
    bool start(const StorageConfig& config, QString* error);
    // Ends the thread; its connections close with the worker.
    void stop();

private:
    struct Connection {
        int socket = -1;
        QString peer; // its address
        FrameReader reader;
        QByteArray outgoing;
        qint64 active_ms = 0;
        qint64 connected_ms = 0;
        bool framed = false;         // a whole frame came
        qint64 frame_started_ms = 0; // when the first byte of the frame in progress came; 0 = none
        bool waiting = false;        // its request is at the hash pool or its write at the group writer
        qint64 held = 0;             // its part of incomplete_frame_bytes
        bool frame_admitted = false; // the next frame is over the small limit and from a live session
        quint32 watched = EPOLLIN;
        // Read only while nothing is pending for it: a client that never reads its replies holds
        // one reply in the server, not all of them.
        bool reads() const { return !waiting && outgoing.isEmpty(); }
    };

    void run(Storage& storage);
    void accept_connection();
    void serve_event(Storage& storage, quint64 id, quint32 events);
    // Answers the connection's whole frames, one after the other, while nothing else is pending.
    void serve_frames(Storage& storage, quint64 id);
    // Counts what the connection's reader holds against the server-wide cap; false when its growth
    // past a small frame's passed the cap and the connection was closed.
    bool count_held_bytes(quint64 id);
    // A frame over the small limit only with a live session's token in its head; false while more of
    // the head is to come or when the connection was closed.
    bool admits_next_frame(Storage& storage, quint64 id);
    // false when the frame closed the connection.
    bool answer_frame(Storage& storage, quint64 id, const QByteArray& payload);
    // A request whose password hashes are at hand: answered here, or handed to the group writer.
    void answer_request(Storage& storage, quint64 id, Request request);
    void wait_for_server(quint64 id);
    void send_reply(quint64 id, const QByteArray& frame);
    bool flush(quint64 id);
    void drop(quint64 id, const char* why);
    void close_connection(quint64 id);
    void deliver_answers(Storage& storage);
    void close_idle_connections();
    void update_watch(quint64 id);
    // Out of descriptors: the listener rests for a moment instead of waking the loop at once again.
    void pause_accepting();
    void resume_accepting();

    int listener_; // the pool's
    ConnectionLimits limits_;
    qint64 accept_paused_until_ms_ = 0; // 0 = accepting
    bool short_of_descriptors_ = false;  // logged once until a connection is accepted again
    GroupWriter* writer_;
    HashPool* hashes_;
    int poller_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    quint64 next_id_ = 2; // 0 and 1 stand for the listener and the wake-up
    std::unordered_map<quint64, Connection> connections_;
    qint64 last_sweep_ms_ = 0;
    ReplyBox replies_; // the group writer's replies, handed over by the wake-up
    PreparedBox prepared_; // the hash pool's requests, the same way
};
