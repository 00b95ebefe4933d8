#include "server/modules/sms_outbox.h"

#include "core/number_text.h"
#include "server/schema.h"
#include "server/server_config.h"
#include "server/storage.h"

#include <QDateTime>

namespace {
const QString kQuotaField = QStringLiteral("短信条数");

QString default_quota() { return server_settings().sms_quota_default; }

// The field of the store's row; nullopt when the store has none. `ending` may lock the row.
std::optional<QString> store_field(Storage& storage, const QString& account, const QString& store,
                                   const QString& field, const QString& ending = {}) {
    const auto rows = storage.select(QStringLiteral("SELECT %1 FROM %2 WHERE 授权账号 = ? AND 授权门店 = ?")
                                             .arg(quoted_name(field), quoted_name(server_tables::sms_accounts))
                                         + ending,
                                     {account, store});
    if (!rows || rows->record_count() == 0)
        return std::nullopt;
    return rows->field_of(0, field);
}

double read_quota(Storage& storage, const QString& account, const QString& store, const QString& ending = {}) {
    return text_to_number(store_field(storage, account, store, kQuotaField, ending).value_or(default_quota()));
}

// A row with the default count when the store has none, so that there is a row to lock.
bool make_quota_row(Storage& storage, const QString& account, const QString& store) {
    return storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数) VALUES (?, ?, ?) "
                                          "ON CONFLICT (授权账号, 授权门店) DO NOTHING")
                               .arg(quoted_name(server_tables::sms_accounts)),
                           {account, store, default_quota()});
}

bool set_quota(Storage& storage, const QString& account, const QString& store, double quota) {
    return storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数) VALUES (?, ?, ?) "
                                          "ON CONFLICT (授权账号, 授权门店) DO UPDATE SET 短信条数 = excluded.短信条数")
                               .arg(quoted_name(server_tables::sms_accounts)),
                           {account, store, number_to_text(quota)});
}

QList<OutboxMessage> select_waiting(Storage& storage, const QString& ending) {
    const auto rows = storage.select(QStringLiteral("SELECT _id, 授权账号, 授权门店, 手机号, 内容, 条数, 时间 FROM %1 "
                                                    "WHERE 状态 = ? ORDER BY _id")
                                             .arg(quoted_name(server_tables::sms_outbox))
                                         + ending,
                                     {kSmsWaiting});
    QList<OutboxMessage> messages;
    for (int row = 0; rows && row < rows->record_count(); ++row)
        messages << OutboxMessage{rows->field_of(row, QStringLiteral("_id")).toLongLong(),
                                  rows->field_of(row, QStringLiteral("授权账号")),
                                  rows->field_of(row, QStringLiteral("授权门店")),
                                  rows->field_of(row, QStringLiteral("手机号")),
                                  rows->field_of(row, QStringLiteral("内容")),
                                  rows->field_of(row, QStringLiteral("条数")).toInt(),
                                  rows->field_of(row, QStringLiteral("时间"))};
    return messages;
}
} // namespace

double sms_quota(Storage& storage, const QString& account, const QString& store) {
    return read_quota(storage, account, store);
}

QString sms_signature(Storage& storage, const QString& account, const QString& store) {
    return store_field(storage, account, store, QStringLiteral("会员办理提醒签名")).value_or(QString());
}

QueueResult queue_sms(Storage& storage, const OutboxMessage& message) {
    // A lock on a missing row holds nothing: two processes could both start from the default count.
    if (storage.postgres() && !make_quota_row(storage, message.account, message.store))
        return QueueResult::failed;
    const double quota = read_quota(storage, message.account, message.store, storage.lock_clause());
    if (message.pieces < 1 || quota < message.pieces)
        return QueueResult::not_covered;
    if (!set_quota(storage, message.account, message.store, quota - message.pieces))
        return QueueResult::failed;
    const bool queued = storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 手机号, 内容, 条数, 状态, 时间) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(quoted_name(server_tables::sms_outbox)),
                           {message.account, message.store, message.mobile, message.text, message.pieces, kSmsWaiting,
                            QDateTime::currentDateTime().toString(Qt::ISODate)});
    return queued ? QueueResult::queued : QueueResult::failed;
}

QList<OutboxMessage> waiting_sms(Storage& storage) { return select_waiting(storage, {}); }

std::optional<OutboxMessage> next_waiting_sms(Storage& storage) {
    const QList<OutboxMessage> first = select_waiting(storage, QStringLiteral(" LIMIT 1"));
    return first.isEmpty() ? std::nullopt : std::optional(first.first());
}

bool set_sms_state(Storage& storage, qint64 id, const QString& state) {
    return storage.execute(QStringLiteral("UPDATE %1 SET 状态 = ? WHERE _id = ?").arg(quoted_name(server_tables::sms_outbox)),
                           {state, id});
}
