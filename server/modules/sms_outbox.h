#pragma once
// The store server's side of text messages: each store's row of 门店短信 (the remaining message count
// 短信条数, the price and the signatures of the reminder kinds) and the outbox where the messages wait
// for delivery. A store without a row of its own has the count of the setting
// "server/sms_quota_default" and the price of "server/sms_price".
#include <QList>
#include <QString>
#include <optional>

class Storage;

// Columns of 门店短信.
namespace sms_account_fields {
inline const QString quota = QStringLiteral("短信条数");
inline const QString price = QStringLiteral("短信群发价格");
inline const QString welcome_signature = QStringLiteral("会员办理提醒签名");
inline const QString birthday_signature = QStringLiteral("会员生日提醒签名");
inline const QString expiry_signature = QStringLiteral("会员到期提醒签名");
inline const QString consumption_notice = QStringLiteral("消费明细提醒"); // "是": a member sale sends its message
} // namespace sms_account_fields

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
QString sms_price(Storage& storage, const QString& account, const QString& store);
// A signature column of the store's row (one of sms_account_fields); empty when the store has none.
QString sms_signature(Storage& storage, const QString& account, const QString& store,
                      const QString& field = sms_account_fields::welcome_signature);
// Sets a signature column, making the store's row (with the default count) when there is none.
bool set_sms_signature(Storage& storage, const QString& account, const QString& store, const QString& field,
                       const QString& signature);
// Adds to the store's count (a negative number takes off); the new count, or none when the write failed.
std::optional<double> add_sms_quota(Storage& storage, const QString& account, const QString& store, double added);

enum class QueueResult { queued, not_covered, failed };
// Puts the messages of one store into the outbox and lowers its count by all their pieces, or queues
// none of them when the count does not cover the total. The count is read locked, so server processes
// sharing a database never spend the same count twice.
QueueResult queue_sms(Storage& storage, const QList<OutboxMessage>& messages);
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
