#pragma once
// The store server's side of text messages: each store's remaining message count (短信条数) and
// signature, and the outbox where the messages wait for delivery.
// A store without a row of its own has the count of the setting "server/sms_quota_default".
#include <QList>
#include <QString>
#include <optional>

class Storage;

struct OutboxMessage {
    qint64 id = 0;
    QString account;
    QString store;
    QString mobile;
    QString text;
    int pieces = 0;
    QString queued_at;
};

double sms_quota(Storage& storage, const QString& account, const QString& store);
QString sms_signature(Storage& storage, const QString& account, const QString& store);

enum class QueueResult { queued, not_covered, failed };
// Puts the message into the outbox and lowers the store's count by its pieces. Nothing is queued when
// the count does not cover it. The count is read locked, so server processes sharing a database
// never spend the same count twice.
QueueResult queue_sms(Storage& storage, const OutboxMessage& message);
// The messages still waiting, oldest first.
QList<OutboxMessage> waiting_sms(Storage& storage);
// The oldest waiting message, or none.
std::optional<OutboxMessage> next_waiting_sms(Storage& storage);

// A message's state: waiting, delivered to the gateway, or refused by it.
inline const QString kSmsWaiting = QStringLiteral("待发送");
inline const QString kSmsSent = QStringLiteral("已发送");
inline const QString kSmsRefused = QStringLiteral("发送失败");
bool set_sms_state(Storage& storage, qint64 id, const QString& state);
