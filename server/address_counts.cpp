#include "server/address_counts.h"

#include <QDateTime>
#include <QDebug>

namespace {
constexpr qint64 kLogEveryMs = 60 * 1000;
constexpr qsizetype kMaxLoggedAddresses = 4096;
} // namespace

bool AddressCounts::take(const QString& address) {
    std::lock_guard guard(mutex_);
    int& open = open_[address];
    if (open < max_per_address_) {
        ++open;
        return true;
    }
    if (log_due(address))
        qWarning().noquote() << "refusing connections from" << address << ": its share of" << max_per_address_
                             << "connections is open (logged once a minute)";
    return false;
}

void AddressCounts::give_back(const QString& address) {
    std::lock_guard guard(mutex_);
    const auto found = open_.find(address);
    if (found != open_.end() && --*found <= 0)
        open_.erase(found);
}

void AddressCounts::log_refusal(const QString& address, const QString& why) {
    std::lock_guard guard(mutex_);
    if (log_due(address))
        qWarning().noquote() << "refusing connections from" << address << ":" << why << "(logged once a minute)";
}

bool AddressCounts::log_due(const QString& address) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto last = last_logged_ms_.constFind(address);
    if (last != last_logged_ms_.cend() && now - *last < kLogEveryMs)
        return false;
    if (last_logged_ms_.size() >= kMaxLoggedAddresses)
        last_logged_ms_.removeIf([now](const auto& entry) { return now - entry.value() >= kLogEveryMs; });
    last_logged_ms_.insert(address, now);
    return true;
}
