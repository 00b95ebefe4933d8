#include "server/group_writer.h"

#include <QDebug>
#include <algorithm>
#include <future>
#include <set>
#include <unistd.h>

namespace {
// Fewer writes are not split: a commit would cost more than the wait it saves.
constexpr size_t kMinGroup = 8;
// How often the log is copied back into the database file.
constexpr auto kCheckpointInterval = std::chrono::milliseconds(100);
} // namespace

void ReplyBox::put(WriterReply reply) {
    std::lock_guard guard(mutex_);
    replies_.push_back(std::move(reply));
}

// A worker woken already and yet to take its replies finds these with them.
void ReplyBox::wake() {
    {
        std::lock_guard guard(mutex_);
        if (std::exchange(woken_, true))
            return;
    }
    const quint64 one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

std::vector<WriterReply> ReplyBox::take() {
    std::lock_guard guard(mutex_);
    woken_ = false;
    return std::exchange(replies_, {});
}

GroupWriter::~GroupWriter() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    stopped_.notify_all();
    for (std::thread* thread : {&thread_, &checkpoints_})
        if (thread->joinable())
            thread->join();
}

bool GroupWriter::start(const StorageConfig& config, QString* error) {
    return launch(thread_, config, &GroupWriter::run, error) &&
           launch(checkpoints_, config, &GroupWriter::copy_back_log, error);
}

bool GroupWriter::launch(std::thread& thread, const StorageConfig& config, void (GroupWriter::*loop)(Storage&),
                         QString* error) {
    std::promise<QString> opened;
    std::future<QString> outcome = opened.get_future();
    thread = std::thread([this, config, loop, opened = std::move(opened)]() mutable {
        QString why;
        std::unique_ptr<Storage> storage = Storage::open(config, &why);
        opened.set_value(storage ? QString() : why);
        if (storage)
            (this->*loop)(*storage);
    });
    const QString why = outcome.get();
    if (error)
        *error = why;
    return why.isEmpty();
}

// A passive checkpoint never waits for the writer nor makes it wait.
void GroupWriter::copy_back_log(Storage& storage) {
    std::unique_lock lock(mutex_);
    while (!stopped_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
        lock.unlock();
        storage.execute(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        lock.lock();
    }
}

void GroupWriter::submit(Request request, ReplyBox& box, quint64 connection) {
    {
        std::lock_guard guard(mutex_);
        waiting_.push_back({std::move(request), &box, connection});
    }
    ready_.notify_one();
}

void GroupWriter::take_group(std::vector<Write>& group) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    move_waiting(group);
}

void GroupWriter::take_waiting(std::vector<Write>& group) {
    std::lock_guard guard(mutex_);
    move_waiting(group);
}

void GroupWriter::move_waiting(std::vector<Write>& group) {
    while (!stopping_ && !waiting_.empty() && group.size() < group_bound_) {
        group.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
}

// Three quarters of the writes in hand when a group has been applied: the desks of the next group
// send their next writes while the rest is applied, so the writer does not stand idle waiting for them.
void GroupWriter::bound_next_group(size_t group_size) {
    std::lock_guard guard(mutex_);
    const size_t in_hand = group_size + waiting_.size();
    group_bound_ = std::clamp<size_t>((in_hand * 3 + 3) / 4, kMinGroup, kMaxGroup);
}

// The replies of a group's writes, in its order, once their transaction has ended. A write alone needs
// no savepoint: its transaction holds nothing else to keep when it is refused. Nor do the writes of a
// group, as long as none is refused after it changed rows: then the group is rolled back and applied
// again, each write under a savepoint of its own. Writes that come while a group is applied join its
// transaction up to the group's bound, so one commit serves more of them when they queue.
std::vector<WireValues> GroupWriter::apply(Storage& storage, std::vector<Write>& group) {
    if (group.size() == 1)
        return {apply_write(storage, group.front().request)};
    if (!storage.begin())
        return failed(group.size());
    std::vector<WriteAnswer> answers;
    for (size_t i = 0; i < group.size(); ++i) {
        answers.push_back(apply_grouped_write(storage, group[i].request, false));
        if (answers.back().left_changes) {
            storage.rollback();
            return apply_guarded(storage, group, i, std::move(answers.back().reply));
        }
        if (i + 1 == group.size())
            take_waiting(group);
    }
    return committed(storage, answers);
}

std::vector<WireValues> GroupWriter::apply_guarded(Storage& storage, const std::vector<Write>& group, size_t refused,
                                                   WireValues refusal) {
    if (!storage.begin())
        return failed(group.size());
    std::vector<WriteAnswer> answers;
    for (size_t i = 0; i < group.size(); ++i)
        answers.push_back(i == refused ? WriteAnswer{refusal, false}
                                       : apply_grouped_write(storage, group[i].request, true));
    return committed(storage, answers);
}

// The replies once the transaction holding the answered writes has committed, or failed to.
std::vector<WireValues> GroupWriter::committed(Storage& storage, std::vector<WriteAnswer>& answers) {
    if (!storage.commit()) {
        qWarning().noquote() << "storage failure:" << storage.last_error();
        storage.rollback();
        for (WriteAnswer& answer : answers)
            if (answer.applied)
                answer.reply = storage_failure_reply();
    }
    std::vector<WireValues> replies;
    replies.reserve(answers.size());
    for (WriteAnswer& answer : answers)
        replies.push_back(std::move(answer.reply));
    return replies;
}

std::vector<WireValues> GroupWriter::failed(size_t count) {
    return std::vector<WireValues>(count, storage_failure_reply());
}

void GroupWriter::run(Storage& storage) {
    storage.execute(QStringLiteral("PRAGMA wal_autocheckpoint=0")); // copy_back_log does it
    std::vector<Write> group; // kept, so that a group of the size of the last one is not grown again
    for (;;) {
        group.clear();
        take_group(group);
        if (group.empty())
            return;
        std::vector<WireValues> replies = apply(storage, group);
        bound_next_group(group.size());
        std::set<ReplyBox*> boxes;
        for (size_t i = 0; i < group.size(); ++i) {
            group[i].box->put({group[i].connection, std::move(replies[i]), std::move(group[i].request)});
            boxes.insert(group[i].box);
        }
        for (ReplyBox* box : boxes)
            box->wake();
    }
}
