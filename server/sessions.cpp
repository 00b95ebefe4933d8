#include "server/sessions.h"

#include "core/settings.h"
#include "server/schema.h"
#include "server/storage.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
constexpr int kFreeFailures = 5;

QString new_token() {
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

qint64 now_seconds() { return QDateTime::currentSecsSinceEpoch(); }

Session load_session(Storage& storage, const QString& token) {
    if (token.isEmpty())
        return {};
    static const qint64 lifetime = qint64(setting_int(QStringLiteral("server/session_hours"), 24)) * 3600;
    const auto rows = storage.select(
        QStringLiteral("SELECT 令牌, 授权账号, 授权门店, 操作员, 管理验证时间 FROM %1 WHERE 令牌 = ? AND 登录时间 > ?")
            .arg(quoted_name(server_tables::sessions)),
        {token, now_seconds() - lifetime});
    if (!rows || rows->record_count() == 0)
        return {};
    const QStringList& row = rows->rows().first();
    return {row[0], row[1], row[2], row[3], row[4].toLongLong()};
}

Session create_session(Storage& storage, const QString& account, const QString& store, const QString& operator_name) {
    Session session{new_token(), account, store, operator_name, 0};
    storage.execute(QStringLiteral("INSERT INTO %1 (令牌, 授权账号, 授权门店, 操作员, 登录时间) VALUES (?, ?, ?, ?, ?)")
                        .arg(quoted_name(server_tables::sessions)),
                    {session.token, account, store, operator_name, now_seconds()});
    return session;
}

void end_session(Storage& storage, const QString& token) {
    storage.execute(QStringLiteral("DELETE FROM %1 WHERE 令牌 = ?").arg(quoted_name(server_tables::sessions)), {token});
}

void approve_manager(Storage& storage, Session& session, const QString& account, const QString& store) {
    if (!session.valid())
        session = create_session(storage, account, store, QString());
    session.manager_verified_at = now_seconds();
    storage.execute(
        QStringLiteral("UPDATE %1 SET 管理验证时间 = ? WHERE 令牌 = ?").arg(quoted_name(server_tables::sessions)),
        {session.manager_verified_at, session.token});
}

bool manager_recently_approved(const Session& session) {
    return session.manager_verified_at > 0 && now_seconds() - session.manager_verified_at <= kManagerApprovalSeconds;
}

bool password_checks_blocked(Storage& storage, const QString& account, const QString& store, const QString& user) {
    const auto rows = storage.select(QStringLiteral("SELECT 次数, 最后时间 FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? "
                                                    "AND 用户名 = ?")
                                         .arg(quoted_name(server_tables::failed_logins)),
                                     {account, store, user});
    if (!rows || rows->record_count() == 0)
        return false;
    const int failures = rows->rows().first()[0].toInt();
    const qint64 last = rows->rows().first()[1].toLongLong();
    return failures >= kFreeFailures && now_seconds() - last < kPasswordBlockSeconds;
}

void record_password_check(Storage& storage, const QString& account, const QString& store, const QString& user,
                           bool passed) {
    const QString name = quoted_name(server_tables::failed_logins);
    if (passed) {
        storage.execute(QStringLiteral("DELETE FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 用户名 = ?").arg(name),
                        {account, store, user});
        return;
    }
    storage.execute(QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 用户名, 次数, 最后时间) VALUES (?, ?, ?, 1, ?) "
                                   "ON CONFLICT (授权账号, 授权门店, 用户名) DO UPDATE SET 次数 = %1.次数 + 1, "
                                   "最后时间 = excluded.最后时间")
                        .arg(name),
                    {account, store, user, now_seconds()});
}
