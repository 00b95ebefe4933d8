#pragma once
// Password hashes are made and compared off the write path. A request that checks or sets a password
// is first run on the read road to learn which hashes it needs (`learning`); those are worked out on
// the hash pool, whose threads are not the workers', and the request then runs with the answers at
// hand, so that no transaction or writer waits on a hash.
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PasswordWork {
public:
    // Whether the typed password matches the stored hash. While learning an unknown pair is noted and
    // does not match; afterwards one that was not learnt (the stored hash changed meanwhile) is worked
    // out here.
    bool matches(const QString& typed, const QString& stored);
    // A fresh hash of the password; while learning, noted, and the empty text.
    QString hash(const QString& password);
    // A stored hash made otherwise than a fresh one is, to be made afresh at its next good check.
    static bool outdated(const QString& stored);

    void set_learning(bool learning) { learning_ = learning; }
    bool learning() const { return learning_; }
    bool has_pending() const { return !wanted_checks_.isEmpty() || !wanted_hashes_.isEmpty(); }
    // Works out everything noted: on a hash pool thread.
    void work_out();

private:
    using Pair = QPair<QString, QString>; // typed, stored
    QHash<Pair, bool> verdicts_;
    QHash<QString, QString> hashes_; // password → its fresh hash
    QList<Pair> wanted_checks_;
    QStringList wanted_hashes_;
    bool learning_ = false;
};

// A few threads that work out password hashes, first come first served.
class HashPool {
public:
    explicit HashPool(int threads);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;
    void submit(std::function<void()> job);

private:
    void run();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
