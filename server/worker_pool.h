#pragma once
// The database workers: each a thread with its own storage connection, answering frame payloads.
// Queries are answered by whichever worker is free. On SQLite the writes go to one writer, which
// applies every write waiting at that moment in one transaction, each under its own savepoint, and
// answers them once that transaction has committed (group commit); on PostgreSQL every worker also
// applies writes, each in its own transaction.
#include "server/storage.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// What a worker hands back: the reply frame, or why the connection is to be closed.
using FrameAnswered = std::function<void(const QByteArray& reply_frame, const QString& drop_reason)>;

class WorkerPool {
public:
    WorkerPool();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Opens one connection per worker (and the writer's); false, with the driver's reason, when one fails.
    bool start(const StorageConfig& config, int workers, QString* error);
    // The payload is answered on a worker thread, which calls `answered` there.
    void submit(QByteArray payload, FrameAnswered answered);

private:
    struct Job;
    template <typename T> class Queue;

    void serve(Storage& storage);
    void write_groups(Storage& storage);
    bool launch(const StorageConfig& config, void (WorkerPool::*loop)(Storage&), QString* error);

    bool group_commit_ = false;
    std::unique_ptr<Queue<Job>> jobs_;
    std::unique_ptr<Queue<Job>> writes_;
    std::vector<std::thread> threads_;
};
