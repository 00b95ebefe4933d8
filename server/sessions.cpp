/*
 * Keeps login sessions and counts of failed password checks in the database, with a process-wide
 * memory in front of the session table. load_session answers from that memory while an entry is
 * recent and otherwise goes to read_session. The functions that change a session write its row and
 * queue the new state, which enters memory once the transaction commits. Approvals of a manager
 * password or a card are timestamps on the session, compared with the clock when they are asked
 * for. Rows are found by the token's digest, while memory is keyed by the token itself.
 */
#include "server/sessions.h"

#include "server/schema.h"
#include "server/server_config.h"
#include "server/storage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <mutex>
#include <optional>

namespace {
// 24 bytes from the system's random source become a token of 48 hex digits.
QString new_token() {
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

qint64 now_seconds() { return QDateTime::currentSecsSinceEpoch(); }

// The hash takes no salt, so one token gives the same 64 hex digits each time and the digest can
// serve as the lookup key.
QString token_digest(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {
qint64 now_ms() { return QDateTime::currentMSecsSinceEpoch(); }

// last_request_at is 0 until the first renewal, so until then the login time counts.
qint64 last_use(const Session& session) { return std::max(session.logged_in_at, session.last_request_at); }

// The comparison is strict: with a lifetime of 3600 seconds, a session last used exactly 3600
// seconds ago has ended.
bool within_lifetime(const Session& session) {
    return last_use(session) > now_seconds() - server_settings().session_seconds;
}

// The sessions this process read or changed, by token, with the time they were learnt.
class SessionMemory {
public:
    // An entry past its time counts as unknown, and the caller reads the row again. A hit may also
    // be an empty Session, which says the token is known to have none.
    std::optional<Session> fresh(const QString& token) {
        std::lock_guard guard(mutex_);
        const auto found = known_.constFind(token);
        if (found == known_.cend() || now_ms() - found->learnt_ms > kSessionRecheckMs)
            return std::nullopt;
        return found->session;
    }
    // A read started at `read_ms` does not replace what was learnt after it began.
    void learn(const QString& token, const Session& session, qint64 read_ms) {
        std::lock_guard guard(mutex_);
        const auto found = known_.constFind(token);
        // Example: a read starts at 1000 ms, the session's end is learnt at 1005 ms, and the read
        // finishes at 1010 ms. It brings the stamp 1000, finds 1005 and leaves the ended state in
        // place.
        if (found != known_.cend() && found->learnt_ms > read_ms)
            return;
        if (known_.size() > kMaxSessions)
            forget_stale();
        known_.insert(token, {session, read_ms});
    }
    // The operator's sessions count as ended from now on, whatever a read begun earlier learns.
    void forget_operator(const QString& account, const QString& store, const QString& user) {
        std::lock_guard guard(mutex_);
        const qint64 now = now_ms();
        // Entries are overwritten with an empty session and the present time, not removed. A
        // removed entry would leave no later stamp to hold off a read that began earlier.
        for (Known& known : known_)
            if (known.session.operator_account == user && known.session.account == account && known.session.store == store)
                known = {Session{}, now};
    }

private:
    static constexpr qsizetype kMaxSessions = 100000;
    // learnt_ms is the start of a read, or for a change the time its step ran after the commit, so
    // that later knowledge wins.
    struct Known {
        Session session; // empty when the session has ended
        qint64 learnt_ms;
    };
    // Runs under the lock that learn already holds; std::mutex cannot be taken twice by one
    // thread, so this must not lock it again.
    void forget_stale() {
        const qint64 now = now_ms();
        known_.removeIf([now](const auto& entry) { return now - entry.value().learnt_ms > kSessionRecheckMs; });
    }

    std::mutex mutex_;
    QHash<QString, Known> known_;
};

SessionMemory& memory() {
    static SessionMemory sessions;
    return sessions;
}

// What the transaction changed about a session counts for every worker once it has committed.
void learn_after_commit(Storage& storage, const QString& token, const Session& session) {
    // The clock is read when the step runs, not when it is queued, so a read begun in an earlier
    // millisecond cannot put the old state back.
    storage.after_commit([token, session] { memory().learn(token, session, now_ms()); });
}
} // namespace

Session read_session(Storage& storage, const QString& token) {
    if (token.isEmpty())
        return {};
    // Taken before the SELECT, so that learn can tell when a change was learnt while the read was
    // under way.
    const qint64 started = now_ms();
    static const QString sql =
        QStringLiteral(
            "SELECT 令牌, 授权账号, 授权门店, 操作员, 管理验证时间, 登录时间, 卡片验证卡号, 卡片验证时间, "
            "操作员账号, 最后请求时间 FROM %1 WHERE 令牌 = ?")
            .arg(quoted_name(server_tables::sessions));
    const auto rows = storage.select(sql, {token_digest(token)});
    // A failed read gives the caller no session but teaches memory nothing, so a live session is
    // not remembered as ended.
    if (!rows)
        return {};
    Session session;
    if (rows->record_count() > 0) {
        const QStringList& row = rows->rows().first();
        // Fields are taken by position, so this order must follow the SELECT. row[0] is the
        // digest, and the token itself is stored in its place.
        session = {token,  row[1], row[2], row[3], row[4].toLongLong(), row[5].toLongLong(), row[6], row[7].toLongLong(),
                   row[8], row[9].toLongLong()};
    }
    // Inside a transaction the row may hold its own changes, which count only once they are committed.
    storage.after_commit([token, session, started] { memory().learn(token, session, started); });
    // Memory gets the row as read, even past its lifetime, because load_session checks the
    // lifetime again at each hit.
    return within_lifetime(session) ? session : Session{};
}

Session load_session(Storage& storage, const QString& token) {
    if (token.isEmpty())
        return {};
    if (const std::optional<Session> known = memory().fresh(token))
        return within_lifetime(*known) ? *known : Session{};
    return read_session(storage, token);
}

Session create_session(Storage& storage, const QString& account, const QString& store, const QString& operator_name,
                       const QString& operator_account) {
    // The plain token leaves through the returned object; the table receives its digest.
    Session session{new_token(), account, store, operator_name, 0, now_seconds(), {}, 0, operator_account, 0};
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (令牌, 授权账号, 授权门店, 操作员, 登录时间, 操作员账号) "
                       "VALUES (?, ?, ?, ?, ?, ?)")
            .arg(quoted_name(server_tables::sessions));
    storage.execute(sql, {token_digest(session.token), account, store, operator_name, session.logged_in_at,
                          operator_account});
    learn_after_commit(storage, session.token, session);
    return session;
}

void end_session(Storage& storage, const QString& token) {
    static const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE 令牌 = ?").arg(quoted_name(server_tables::sessions));
    storage.execute(sql, {token_digest(token)});
    learn_after_commit(storage, token, Session{});
}

bool end_operator_sessions(Storage& storage, const QString& account, const QString& store, const QString& user) {
    static const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 操作员账号 = ?")
            .arg(quoted_name(server_tables::sessions));
    // On failure no step is queued, so memory keeps the sessions just as the table does.
    if (!storage.execute(sql, {account, store, user}))
        return false;
    // The DELETE does not tell which tokens it removed, so memory is searched by operator and not
    // by token.
    storage.after_commit([account, store, user] { memory().forget_operator(account, store, user); });
    return true;
}

bool keep_session_alive(Storage& storage, Session& session) {
    const qint64 now = now_seconds();
    // A lifetime of 86400 seconds gives 60, one of 100 seconds gives 10, and one of 5 seconds
    // gives 0, which is raised to 1.
    const qint64 renewal_age = std::clamp<qint64>(server_settings().session_seconds / 10, 1, 60);
    if (!session.valid() || now - last_use(session) < renewal_age)
        return true;
    session.last_request_at = now;
    static const QString sql = QStringLiteral("UPDATE %1 SET 最后请求时间 = ? WHERE 令牌 = ?")
                                   .arg(quoted_name(server_tables::sessions));
    if (!storage.execute(sql, {now, token_digest(session.token)}))
        return false;
    learn_after_commit(storage, session.token, session);
    return true;
}

void approve_manager(Storage& storage, Session& session, const QString& account, const QString& store) {
    // A manager password can be approved before any login. The session made here has no operator,
    // and the caller receives it through the reference.
    if (!session.valid())
        session = create_session(storage, account, store, QString());
    session.manager_verified_at = now_seconds();
    static const QString sql = QStringLiteral("UPDATE %1 SET 管理验证时间 = ? WHERE 令牌 = ?")
                                   .arg(quoted_name(server_tables::sessions));
    storage.execute(sql, {session.manager_verified_at, token_digest(session.token)});
    // For a session made above, this step runs after the one create_session queued, so the stamped
    // state is the one that stays in memory.
    learn_after_commit(storage, session.token, session);
}

// An approval 120 seconds old still counts, one of 121 seconds does not; 0 means it was never
// given.
bool manager_recently_approved(const Session& session) {
    return session.manager_verified_at > 0 && now_seconds() - session.manager_verified_at <= kManagerApprovalSeconds;
}

namespace {
void store_card_approval(Storage& storage, Session& session) {
    static const QString sql =
        QStringLiteral("UPDATE %1 SET 卡片验证卡号 = ?, 卡片验证时间 = ? WHERE 令牌 = ?")
            .arg(quoted_name(server_tables::sessions));
    storage.execute(sql, {session.card_verified, session.card_verified_at, token_digest(session.token)});
    learn_after_commit(storage, session.token, session);
}
} // namespace

void approve_card(Storage& storage, Session& session, const QString& card_number) {
    if (!session.valid())
        return;
    // A session holds one card approval, so a new card replaces the one before it.
    session.card_verified = card_number;
    session.card_verified_at = now_seconds();
    store_card_approval(storage, session);
}

bool card_recently_approved(const Session& session, const QString& card_number) {
    return session.card_verified_at > 0 && session.card_verified == card_number
        && now_seconds() - session.card_verified_at <= kManagerApprovalSeconds;
}

void spend_card_approval(Storage& storage, Session& session) {
    if (session.card_verified_at == 0)
        return;
    // With both fields cleared and stored, the next debit needs a new password check, on the
    // process's other workers too once this commits.
    session.card_verified.clear();
    session.card_verified_at = 0;
    store_card_approval(storage, session);
}

namespace {
// A source address holds no "@", so the key of one user and address is never another's.
QString lock_key(const QString& user, const QString& source) { return user + u'@' + source; }
} // namespace

bool password_checks_blocked(Storage& storage, const QString& account, const QString& store, const QString& user,
                             const QString& source) {
    static const QString sql =
        QStringLiteral("SELECT 次数, 最后时间 FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? "
                       "AND 用户名 = ?")
            .arg(quoted_name(server_tables::failed_logins));
    const auto rows = storage.select(sql, {account, store, lock_key(user, source)});
    if (!rows || rows->record_count() == 0)
        return false;
    const int failures = rows->rows().first()[0].toInt();
    const qint64 last = rows->rows().first()[1].toLongLong();
    // Five failures with the last 59 seconds ago are refused; at 60 seconds checks go on. Waiting
    // does not lower the count, so one more failure then blocks for another 60 seconds.
    return failures >= kFreePasswordFailures && now_seconds() - last < kPasswordBlockSeconds;
}

void record_password_check(Storage& storage, const QString& account, const QString& store, const QString& user,
                           const QString& source, bool passed) {
    static const QString name = quoted_name(server_tables::failed_logins);
    static const QString forget_sql =
        QStringLiteral("DELETE FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 用户名 = ?").arg(name);
    // The first failure inserts a count of 1 and later ones add 1 within the same statement, so
    // two failures at once are both counted. ON CONFLICT needs a unique key on these three
    // columns.
    static const QString count_sql =
        QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 用户名, 次数, 最后时间) VALUES (?, ?, ?, 1, ?) "
                       "ON CONFLICT (授权账号, 授权门店, 用户名) DO UPDATE SET 次数 = %1.次数 + 1, "
                       "最后时间 = excluded.最后时间")
            .arg(name);
    const QString key = lock_key(user, source);
    if (passed) {
        // A pass removes the row, so counting starts again from nothing.
        storage.execute(forget_sql, {account, store, key});
        return;
    }
    storage.execute(count_sql, {account, store, key, now_seconds()});
}
