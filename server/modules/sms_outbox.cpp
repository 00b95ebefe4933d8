/*
 * Keeps each store's message count and the outbox in step. Queueing checks the messages, locks and
 * reads the count, lowers it and then writes the rows; delivery later takes the oldest waiting row
 * and changes its state. Changes to the count go through the same locked read followed by an
 * upsert, so they belong inside one transaction opened by the caller, as nothing here begins,
 * commits or rolls back. Plain reads of count, price and signature take no lock.
 */
#include "server/modules/sms_outbox.h"

#include "core/number_text.h"
#include "server/schema.h"
#include "server/server_config.h"
#include "server/storage.h"

#include <QDateTime>

namespace {
// Rows of one INSERT into the outbox: few statements for a large sending, few values per statement.
constexpr int kRowsPerInsert = 200;

QString default_quota() { return server_settings().sms_quota_default; }
QString default_price() { return server_settings().sms_price; }

// A column of the store's row; nullopt when the store has none. `ending` may lock the row.
std::optional<QString> store_field(Storage& storage, const QString& account, const QString& store,
                                   const QString& field, const QString& ending = {}) {
    // A column name cannot be bound as a value, so it is quoted into the text; account and store
    // are bound.
    const auto rows = storage.select(QStringLiteral("SELECT %1 FROM %2 WHERE 授权账号 = ? AND 授权门店 = ?")
                                             .arg(quoted_name(field), quoted_name(server_tables::sms_accounts))
                                         + ending,
                                     {account, store});
    if (!rows || rows->record_count() == 0)
        return std::nullopt;
    return rows->field_of(0, field);
}

// The default stands in only for an absent row: a store whose row says "0" has 0 messages left,
// not the default count.
double read_quota(Storage& storage, const QString& account, const QString& store, const QString& ending = {}) {
    return text_to_number(
        store_field(storage, account, store, sms_account_fields::quota, ending).value_or(default_quota()));
}

// Sets one column of the store's row; a new row starts from the default count.
bool upsert_field(Storage& storage, const QString& account, const QString& store, const QString& field,
                  const QString& value) {
    static const QString quota_sql =
        QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数) VALUES (?, ?, ?) "
                       "ON CONFLICT (授权账号, 授权门店) DO UPDATE SET 短信条数 = excluded.短信条数")
            .arg(quoted_name(server_tables::sms_accounts));
    // The count needs its own statement, because the general one below would name 短信条数 twice in
    // its column list.
    if (field == sms_account_fields::quota)
        return storage.execute(quota_sql, {account, store, value});
    // On conflict only the named column changes. Setting a price on a row with count 37 leaves 37;
    // with no row yet, the new one gets the default count and the price.
    return storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数, %2) VALUES (?, ?, ?, ?) "
                                          "ON CONFLICT (授权账号, 授权门店) DO UPDATE SET %2 = excluded.%2")
                               .arg(quoted_name(server_tables::sms_accounts), quoted_name(field)),
                           {account, store, default_quota(), value});
}

// A row with the default count when the store has none, so that there is a row to lock.
bool make_quota_row(Storage& storage, const QString& account, const QString& store) {
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 短信条数) VALUES (?, ?, ?) "
                       "ON CONFLICT (授权账号, 授权门店) DO NOTHING")
            .arg(quoted_name(server_tables::sms_accounts));
    // An existing row is left untouched and still counts as success, so this can run before every
    // locked read.
    return storage.execute(sql, {account, store, default_quota()});
}

// The store's count, read under a lock that holds until the transaction ends.
std::optional<double> locked_quota(Storage& storage, const QString& account, const QString& store) {
    // A lock on a missing row holds nothing: two processes could both start from the default count.
    if (storage.postgres() && !make_quota_row(storage, account, store))
        return std::nullopt;
    // The lock clause comes from the storage, so this read serves each database kind. Where no row
    // was made beforehand, the default count is returned and the caller's upsert creates the row.
    return read_quota(storage, account, store, storage.lock_clause());
}

bool insert_messages(Storage& storage, const QList<OutboxMessage>& messages) {
    // Taken once, so messages queued together carry the same time even across several statements.
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    // 450 messages go out as 200, 200 and 50, since mid stops at the end of the list. At seven
    // values a row, a full statement binds 1400.
    for (qsizetype first = 0; first < messages.size(); first += kRowsPerInsert) {
        const QList<OutboxMessage> chunk = messages.mid(first, kRowsPerInsert);
        QStringList marks;
        QVariantList binds;
        for (const OutboxMessage& m : chunk) {
            marks << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
            binds << m.account << m.store << m.mobile << m.text << m.pieces << kSmsWaiting << now;
        }
        // A failure stops the loop with earlier chunks already executed; taking those back is up
        // to the surrounding transaction.
        if (!storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 手机号, 内容, 条数, 状态, 时间) VALUES ")
                                     .arg(quoted_name(server_tables::sms_outbox))
                                 + marks.join(u','),
                             binds))
            return false;
    }
    return true;
}

// The ending follows ORDER BY, so a LIMIT there picks from the oldest. A failed read gives an
// empty list, which callers cannot tell from an empty outbox.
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

QString sms_price(Storage& storage, const QString& account, const QString& store) {
    const QString price = store_field(storage, account, store, sms_account_fields::price).value_or(QString());
    // A row made just to hold the count or a signature has no price of its own, so an empty price
    // also falls back to the default.
    return price.isEmpty() ? default_price() : price;
}

QString sms_signature(Storage& storage, const QString& account, const QString& store, const QString& field) {
    return store_field(storage, account, store, field).value_or(QString());
}

bool set_sms_signature(Storage& storage, const QString& account, const QString& store, const QString& field,
                       const QString& signature) {
    // The count is refused here because it may change only after a locked read, as in
    // add_sms_quota and queue_sms.
    return field != sms_account_fields::quota && upsert_field(storage, account, store, field, signature);
}

std::optional<double> add_sms_quota(Storage& storage, const QString& account, const QString& store, double added) {
    // The lock must come before the sum. If two processes each add 50 to 100, the second waits,
    // reads 150 and writes 200; unlocked, both could write 150.
    const auto quota = locked_quota(storage, account, store);
    if (!quota || !upsert_field(storage, account, store, sms_account_fields::quota, number_to_text(*quota + added)))
        return std::nullopt;
    return *quota + added;
}

QueueResult queue_sms(Storage& storage, const QList<OutboxMessage>& messages) {
    // Has to come first, since the next line takes the first message of the list.
    if (messages.isEmpty())
        return QueueResult::not_covered;
    const QString &account = messages.first().account, &store = messages.first().store;
    double pieces = 0;
    for (const OutboxMessage& m : messages) {
        // A piece count below 1 would lower the total or even raise the store's count, and a
        // message of another store would be charged to the first one's. Either turns down the
        // whole list before anything is locked or written.
        if (m.pieces < 1 || m.account != account || m.store != store)
            return QueueResult::not_covered;
        pieces += m.pieces;
    }
    const auto quota = locked_quota(storage, account, store);
    if (!quota)
        return QueueResult::failed;
    // Messages of 1, 2 and 2 pieces need 5: a count of 4 queues none of them, a count of 5 queues
    // all three and leaves 0.
    if (*quota < pieces)
        return QueueResult::not_covered;
    // The count drops before the rows are written, so after failed the caller must roll back, or
    // the store pays for messages that were never queued.
    if (!upsert_field(storage, account, store, sms_account_fields::quota, number_to_text(*quota - pieces)))
        return QueueResult::failed;
    return insert_messages(storage, messages) ? QueueResult::queued : QueueResult::failed;
}

QueueResult queue_sms(Storage& storage, const OutboxMessage& message) {
    return queue_sms(storage, QList<OutboxMessage>{message});
}

QList<OutboxMessage> waiting_sms(Storage& storage) { return select_waiting(storage, {}); }

// Reads without claiming the row: it stays waiting, and the next call returns it again until
// set_sms_state changes its state.
std::optional<OutboxMessage> next_waiting_sms(Storage& storage) {
    const QList<OutboxMessage> first = select_waiting(storage, QStringLiteral(" LIMIT 1"));
    return first.isEmpty() ? std::nullopt : std::optional(first.first());
}

bool set_sms_state(Storage& storage, qint64 id, const QString& state) {
    static const QString sql =
        QStringLiteral("UPDATE %1 SET 状态 = ? WHERE _id = ?").arg(quoted_name(server_tables::sms_outbox));
    return storage.execute(sql, {state, id});
}
