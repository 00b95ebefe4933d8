/*
 * Charges text messages against a store's remaining count and keeps them in a table until their
 * state is changed. queue_sms checks the count, lowers it and inserts the message as waiting;
 * waiting_sms returns the waiting ones in _id order, and set_sms_state marks one of them by its
 * id. The count and the messages lie in separate tables, so queue_sms needs a transaction of the
 * caller's around it to keep charge and message together.
 */
#include "server/sms_outbox.h"

#include "core/number_text.h"
#include "core/settings.h"
#include "server/schema.h"
#include "server/storage.h"

#include <QDateTime>

namespace {
constexpr int kCharactersPerMessage = 67;

// The field is a column name and cannot be a bound value, so it goes into the text through
// quoted_name. A failed read gives an empty text.
QString store_field(Storage& storage, const QString& account, const QString& store, const QString& field) {
    const auto rows = storage.select(QStringLiteral("SELECT %1 FROM %2 WHERE 授权账号 = ? AND 授权门店 = ?")
                                         .arg(quoted_name(field), quoted_name(server_tables::sms_accounts)),
                                     {account, store});
    return rows ? rows->field_of(0, field) : QString();
}

bool has_store_row(Storage& storage, const QString& account, const QString& store) {
    const auto rows = storage.select(QStringLiteral("SELECT 授权账号 FROM %1 WHERE 授权账号 = ? AND 授权门店 = ?")
                                         .arg(quoted_name(server_tables::sms_accounts)),
                                     {account, store});
    return rows && rows->record_count() > 0;
}

bool set_quota(Storage& storage, const QString& account, const QString& store, double quota) {
    const QString table = quoted_name(server_tables::sms_accounts);
    // An UPDATE that matches no row still succeeds, so the row is looked for first and inserted
    // when the store has none.
    if (has_store_row(storage, account, store))
        return storage.execute(QStringLiteral("UPDATE %1 SET 短信条数 = ? WHERE 授权账号 = ? AND 授权门店 = ?").arg(table),
                               {number_to_text(quota), account, store});
    return storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数) VALUES (?, ?, ?)").arg(table),
                           {account, store, number_to_text(quota)});
}
} // namespace

int sms_pieces(const QString& text) {
    // Counted in code points: a character outside the basic plane is two QChars but one here.
    const auto characters = text.toUcs4().size();
    // Rounds up: 67 characters make 1 piece and 68 make 2. An empty text makes 0, a count that
    // queue_sms turns down.
    return int((characters + kCharactersPerMessage - 1) / kCharactersPerMessage);
}

double sms_quota(Storage& storage, const QString& account, const QString& store) {
    // The default holds only while the store has no row. The first charge writes one, and from
    // then on its stored number counts.
    if (!has_store_row(storage, account, store))
        return text_to_number(setting(QStringLiteral("server/sms_quota_default"), QStringLiteral("0")));
    return text_to_number(store_field(storage, account, store, QStringLiteral("短信条数")));
}

QString sms_signature(Storage& storage, const QString& account, const QString& store) {
    return store_field(storage, account, store, QStringLiteral("会员办理提醒签名"));
}

QueueResult queue_sms(Storage& storage, const OutboxMessage& message) {
    const double quota = sms_quota(storage, message.account, message.store);
    // A count of 2 covers a message of 2 pieces and leaves 0; for 3 pieces nothing is written.
    if (message.pieces < 1 || quota < message.pieces)
        return QueueResult::not_covered;
    // The charge is written before the message. When the INSERT then fails, only the caller's
    // rollback gives the pieces back.
    if (!set_quota(storage, message.account, message.store, quota - message.pieces))
        return QueueResult::failed;
    const bool queued = storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 手机号, 内容, 条数, 状态, 时间) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(quoted_name(server_tables::sms_outbox)),
                           {message.account, message.store, message.mobile, message.text, message.pieces, kSmsWaiting,
                            QDateTime::currentDateTime().toString(Qt::ISODate)});
    return queued ? QueueResult::queued : QueueResult::failed;
}

QList<OutboxMessage> waiting_sms(Storage& storage) {
    const auto rows = storage.select(QStringLiteral("SELECT _id, 授权账号, 授权门店, 手机号, 内容, 条数, 时间 FROM %1 "
                                                    "WHERE 状态 = ? ORDER BY _id")
                                         .arg(quoted_name(server_tables::sms_outbox)),
                                     {kSmsWaiting});
    QList<OutboxMessage> messages;
    // A failed read ends the loop at once and gives an empty list, the same as when nothing waits.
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

// True means that the statement ran: an id without a row changes nothing and still gives true.
bool set_sms_state(Storage& storage, qint64 id, const QString& state) {
    return storage.execute(QStringLiteral("UPDATE %1 SET 状态 = ? WHERE _id = ?").arg(quoted_name(server_tables::sms_outbox)),
                           {state, id});
}
