#pragma once
// connection_lock: the lock one connection's sends take, a mutex that can be made, remade and deleted
// explicitly, as the connection tables use it.
#include <memory>
#include <mutex>

class connection_lock {
public:
    connection_lock() { create(); }
    ~connection_lock() { remove(); }
    connection_lock(const connection_lock&) = delete;
    connection_lock& operator=(const connection_lock&) = delete;

    // Makes a new lock, replacing a live one.
    void create() { mutex_ = std::make_unique<std::recursive_mutex>(); }
    // True also when there was nothing to delete.
    bool remove() {
        mutex_.reset();
        return true;
    }
    bool live() const { return mutex_ != nullptr; }
    void enter() {
        if (mutex_)
            mutex_->lock();
    }
    void leave() {
        if (mutex_)
            mutex_->unlock();
    }

private:
    std::unique_ptr<std::recursive_mutex> mutex_;
};
