#pragma once
// The front desks' port and the workers that serve it (server/worker.h): one listening socket that
// every worker accepts from (the idle worker is woken first), so that the port is this process's
// alone, and on
// SQLite the group writer (server/group_writer.h) that applies every worker's writes.
#include "server/server_config.h"

#include <atomic>
#include <memory>
#include <vector>

class AddressCounts;
class GroupWriter;
class HashPool;
class Worker;

class WorkerPool {
public:
    WorkerPool();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Listens and opens every worker's connection; false with the reason when either fails.
    bool start(const ServerSettings& settings, QString* error);
    quint16 port() const { return port_; }

private:
    std::atomic<int> open_connections_{0}; // of every worker, against the connection cap
    std::atomic<qint64> incomplete_frame_bytes_{0}; // of every worker, against its cap
    std::unique_ptr<AddressCounts> by_address_;
    std::unique_ptr<GroupWriter> writer_;
    std::unique_ptr<HashPool> hashes_;
    std::vector<std::unique_ptr<Worker>> workers_;
    quint16 port_ = 0;
    int listener_ = -1;
};
