/*
 * Answers password checks and hash requests from two caches, and runs queued jobs on a set of
 * threads. A learning pass only notes what the caches lack; work_out fills them, and the next pass
 * reads them. PasswordWork takes no lock, so its passes and work_out must not overlap.
 */
#include "server/password_work.h"

#include "core/password_hash.h"

bool PasswordWork::matches(const QString& typed, const QString& stored) {
    const Pair pair{typed, stored};
    const auto known = verdicts_.constFind(pair);
    if (known != verdicts_.cend())
        return *known;
    if (learning_) {
        // The false is not cached, so it can't pass for a verdict later. It also keeps a caller's
        // scan going: three unknown staff rows leave three pairs noted in one pass.
        wanted_checks_.append(pair);
        return false;
    }
    const bool matched = password_matches(typed, stored);
    verdicts_.insert(pair, matched);
    return matched;
}

QString PasswordWork::hash(const QString& password) {
    const auto known = hashes_.constFind(password);
    if (known != hashes_.cend())
        return *known;
    if (learning_) {
        wanted_hashes_.append(password);
        return {};
    }
    const QString made = hash_password(password);
    hashes_.insert(password, made);
    return made;
}

bool PasswordWork::outdated(const QString& stored) { return !is_current_password_hash(stored); }

void PasswordWork::work_out() {
    for (const Pair& pair : std::as_const(wanted_checks_)) {
        if (verdicts_.contains(pair))
            continue;
        const bool matched = password_matches(pair.first, pair.second);
        verdicts_.insert(pair, matched);
        // A good check of an outdated hash stores the password's fresh hash.
        if (matched && outdated(pair.second))
            wanted_hashes_.append(pair.first);
    }
    // Runs after the checks, which may have added passwords; a password noted twice is hashed
    // once.
    for (const QString& password : std::as_const(wanted_hashes_))
        if (!hashes_.contains(password))
            hashes_.insert(password, hash_password(password));
    wanted_checks_.clear();
    wanted_hashes_.clear();
}

HashPool::HashPool(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

HashPool::~HashPool() {
    {
        // Set under the mutex, or a thread about to wait could miss the wake-up and join would
        // hang.
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void HashPool::submit(std::function<void()> job) {
    {
        std::lock_guard guard(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void HashPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping comes before the queue: jobs not yet started are dropped.
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other threads can submit and take jobs meanwhile.
        job();
    }
}
