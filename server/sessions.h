#pragma once
// Sessions live in the database, so that several server processes can share one PostgreSQL.
#include <QString>

class Storage;

struct Session {
    QString token;
    QString account;
    QString store;
    QString operator_name;
    qint64 manager_verified_at = 0; // seconds since the epoch, 0 = never
    bool valid() const { return !token.isEmpty(); }
};

// Seconds a manager-password approval stays good for a privileged command.
constexpr qint64 kManagerApprovalSeconds = 120;

Session load_session(Storage& storage, const QString& token);
// A new session of the store; the operator is empty for a pre-login approval.
Session create_session(Storage& storage, const QString& account, const QString& store, const QString& operator_name);
void end_session(Storage& storage, const QString& token);
// Stamps the server's own approval of a manager password on the session (made when there is none).
void approve_manager(Storage& storage, Session& session, const QString& account, const QString& store);
bool manager_recently_approved(const Session& session);
qint64 now_seconds();

// Repeated failed password checks of one user are refused for this many seconds after the last one.
constexpr qint64 kPasswordBlockSeconds = 60;
bool password_checks_blocked(Storage& storage, const QString& account, const QString& store, const QString& user);
void record_password_check(Storage& storage, const QString& account, const QString& store, const QString& user,
                           bool passed);
