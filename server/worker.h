#pragma once
// One database worker: a thread with its own storage connection and its own listening socket on the
// front desks' port. It serves the connections it accepts itself: cuts their byte streams into
// frames and answers each query at once, so that a query never waits for another thread. A
// connection has one frame answered at a time, so its frames are answered in order. Writes go to the
// group writer when there is one (SQLite), else they are applied here in their own transaction.
// Bad input or a connection idle for the idle time-out closes only that connection.
#include "protocol/wire_codec.h"
#include "server/group_writer.h"
#include "server/storage.h"

#include <QByteArray>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <vector>

class Worker {
public:
    Worker(int listener, int idle_timeout_ms, GroupWriter* writer);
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
        bool waiting = false;        // its write is at the group writer
        bool watching_writes = false;
    };

    void run(Storage& storage);
    void accept_connections();
    void serve_event(Storage& storage, quint64 id, quint32 events);
    // Answers the connection's whole frames, one after the other, while nothing else is pending.
    void serve_frames(Storage& storage, quint64 id);
    // false when the frame closed the connection.
    bool answer_frame(Storage& storage, quint64 id, const QByteArray& payload);
    void send_reply(quint64 id, const QByteArray& frame);
    bool flush(quint64 id);
    void drop(quint64 id, const char* why);
    void close_connection(quint64 id);
    void deliver_answers(Storage& storage);
    void close_idle_connections();

    int listener_;
    int idle_timeout_ms_;
    GroupWriter* writer_;
    int poller_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    quint64 next_id_ = 2; // 0 and 1 stand for the listener and the wake-up
    std::unordered_map<quint64, Connection> connections_;
    qint64 last_sweep_ms_ = 0;
    ReplyBox replies_; // the group writer's replies, handed over by the wake-up
};
