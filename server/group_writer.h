#pragma once
// The one writer of an SQLite store (group commit): it takes the writes waiting when it comes round,
// and those that come while it applies them, up to three quarters of those it had in hand after the
// last group; it applies them in one transaction, and answers them only once that transaction has
// committed. A refused write leaves nothing, the others are kept. The log is copied back into the
// database file by a thread of its own, so that no commit waits for that.
#include "server/dispatcher.h"
#include "server/storage.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// A reply of the writer with the request it answers: the worker encodes the one and frees the other,
// off the writer's thread.
struct WriterReply {
    quint64 connection;
    WireValues reply;
    Request request;
};

// Where the writer's replies to one worker's connections wait; the worker is woken once until it takes them.
class ReplyBox {
public:
    explicit ReplyBox(int wake_fd) : wake_fd_(wake_fd) {}
    void put(WriterReply reply);
    void wake();
    std::vector<WriterReply> take();

private:
    int wake_fd_;
    std::mutex mutex_;
    std::vector<WriterReply> replies_;
    bool woken_ = false; // since the last take
};

class GroupWriter {
public:
    GroupWriter() = default;
    ~GroupWriter();
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    // Opens the writer's own connection; false, with the driver's reason, when it cannot.
    bool start(const StorageConfig& config, QString* error);
    // The reply goes into the box under the connection's number.
    void submit(Request request, ReplyBox& box, quint64 connection);

private:
    // The most writes one transaction holds: a bound on how long the first of them waits.
    static constexpr size_t kMaxGroup = 256;
    struct Write {
        Request request;
        ReplyBox* box;
        quint64 connection;
    };
    void run(Storage& storage);
    std::vector<WireValues> apply(Storage& storage, std::vector<Write>& group);
    // The group again, each write under a savepoint of its own, but the one found refused.
    std::vector<WireValues> apply_guarded(Storage& storage, const std::vector<Write>& group, size_t refused,
                                          WireValues refusal);
    static std::vector<WireValues> committed(Storage& storage, std::vector<WriteAnswer>& answers);
    static std::vector<WireValues> failed(size_t count);
    void copy_back_log(Storage& storage);
    // The writes waiting, once there is one; none when the writer is to stop.
    void take_group(std::vector<Write>& group);
    // Adds the writes waiting now, up to the bound of a group.
    void take_waiting(std::vector<Write>& group);
    void move_waiting(std::vector<Write>& group);
    void bound_next_group(size_t group_size);
    bool launch(std::thread& thread, const StorageConfig& config, void (GroupWriter::*loop)(Storage&),
                QString* error);

    std::mutex mutex_;
    std::condition_variable ready_;   // a write waits, or the writer is to stop
    std::condition_variable stopped_; // the checkpoints are to stop
    std::deque<Write> waiting_;
    size_t group_bound_ = kMaxGroup; // the most writes the next group takes, set after each group
    bool stopping_ = false;
    std::thread thread_;
    std::thread checkpoints_;
};
