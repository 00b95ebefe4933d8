#pragma once
// The open connections of each source address, over every worker, against a share of the
// connection cap, so that one address cannot take every connection; a refusal is logged once per
// address a minute.
#include <QHash>
#include <QString>
#include <mutex>

class AddressCounts {
public:
    explicit AddressCounts(int max_per_address) : max_per_address_(max_per_address) {}
    // false when the address has its share open already.
    bool take(const QString& address);
    void give_back(const QString& address);
    // Logs a refused connection of the address, at most once a minute for each address.
    void log_refusal(const QString& address, const QString& why);

private:
    bool log_due(const QString& address);

    const int max_per_address_;
    std::mutex mutex_;
    QHash<QString, int> open_;
    QHash<QString, qint64> last_logged_ms_;
};
