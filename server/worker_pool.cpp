#include "server/worker_pool.h"

#include "server/dispatcher.h"

#include <QDebug>
#include <future>

namespace {
// The most writes one transaction holds: a bound on how long the first of them waits.
constexpr size_t kMaxGroup = 256;
} // namespace

struct WorkerPool::Job {
    QByteArray payload;
    FrameAnswered answered;
    std::optional<Request> request; // set once read, for a write that waits for the writer
};

template <typename T> class WorkerPool::Queue {
public:
    void put(T item) {
        {
            std::lock_guard guard(mutex_);
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
    }
    // Waits for at least one item and takes up to `most`; none once the queue is closed.
    std::vector<T> take(size_t most) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
        std::vector<T> taken;
        while (!items_.empty() && taken.size() < most) {
            taken.push_back(std::move(items_.front()));
            items_.pop_front();
        }
        return taken;
    }
    void close() {
        {
            std::lock_guard guard(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> items_;
    bool closed_ = false;
};

WorkerPool::WorkerPool() = default;

WorkerPool::~WorkerPool() {
    if (jobs_)
        jobs_->close();
    if (writes_)
        writes_->close();
    for (std::thread& thread : threads_)
        thread.join();
}

bool WorkerPool::start(const StorageConfig& config, int workers, QString* error) {
    group_commit_ = config.driver != QStringLiteral("QPSQL");
    jobs_ = std::make_unique<Queue<Job>>();
    writes_ = std::make_unique<Queue<Job>>();
    if (group_commit_ && !launch(config, &WorkerPool::write_groups, error))
        return false;
    for (int i = 0; i < workers; ++i)
        if (!launch(config, &WorkerPool::serve, error))
            return false;
    return true;
}

// A thread that opens its own connection (a connection belongs to the thread that made it) and then
// runs the loop on it.
bool WorkerPool::launch(const StorageConfig& config, void (WorkerPool::*loop)(Storage&), QString* error) {
    std::promise<QString> opened;
    std::future<QString> outcome = opened.get_future();
    threads_.emplace_back([this, config, loop, opened = std::move(opened)]() mutable {
        QString why;
        std::unique_ptr<Storage> storage = Storage::open(config, &why);
        opened.set_value(storage ? QString() : why.isEmpty() ? QStringLiteral("cannot open storage") : why);
        if (storage)
            (this->*loop)(*storage);
    });
    const QString why = outcome.get();
    if (error)
        *error = why;
    return why.isEmpty();
}

void WorkerPool::submit(QByteArray payload, FrameAnswered answered) {
    jobs_->put(Job{std::move(payload), std::move(answered), std::nullopt});
}

void WorkerPool::serve(Storage& storage) {
    for (;;) {
        std::vector<Job> taken = jobs_->take(1);
        if (taken.empty())
            return;
        Job& job = taken.front();
        const auto packet = decode_values(job.payload);
        if (!packet) {
            job.answered({}, QStringLiteral("malformed frame"));
            continue;
        }
        auto request = read_request(*packet);
        if (!request) {
            job.answered(frame_payload(encode_values(request.error())), {});
            continue;
        }
        if (!request->writes)
            if (const auto reply = answer_query(storage, *request)) {
                job.answered(frame_payload(encode_values(*reply)), {});
                continue;
            }
        if (group_commit_) {
            job.request = std::move(*request);
            writes_->put(std::move(job));
            continue;
        }
        job.answered(frame_payload(encode_values(apply_write(storage, *request))), {});
    }
}

// Every write waiting when the writer comes round is applied in one transaction, each under its own
// savepoint; none is answered before that transaction has committed.
void WorkerPool::write_groups(Storage& storage) {
    for (;;) {
        std::vector<Job> group = writes_->take(kMaxGroup);
        if (group.empty())
            return;
        std::vector<WriteAnswer> answers;
        if (storage.begin()) {
            for (const Job& job : group)
                answers.push_back(apply_grouped_write(storage, *job.request));
            if (!storage.commit()) {
                qWarning().noquote() << "storage failure:" << storage.last_error();
                storage.rollback();
                for (WriteAnswer& answer : answers)
                    if (answer.applied)
                        answer.reply = storage_failure_reply();
            }
        } else {
            answers.assign(group.size(), WriteAnswer{storage_failure_reply(), false});
        }
        for (size_t i = 0; i < group.size(); ++i)
            group[i].answered(frame_payload(encode_values(answers[i].reply)), {});
    }
}
