#pragma once
// Sessions live in the database (by the digest of their token), so that several server processes can share one PostgreSQL. Each
// process also keeps the sessions it read or changed in memory, shared by its workers: its own
// changes count there from their commit on; a session row is read again at most a second after it
// was last read, and before any refusal the session would give.
#include <QString>

class Storage;

struct Session {
    QString token;
    QString account;
    QString store;
    QString operator_name;
    qint64 manager_verified_at = 0; // seconds since the epoch, 0 = never
    qint64 logged_in_at = 0;
    QString card_verified;          // the card whose password this session matched last
    qint64 card_verified_at = 0;    // seconds since the epoch, 0 = none to spend
    QString operator_account;       // 用户名 of the operator; empty for a pre-login approval
    qint64 last_request_at = 0;     // seconds since the epoch of the request that last renewed it
    bool valid() const { return !token.isEmpty(); }
};

// Seconds a manager-password approval stays good for a privileged command.
constexpr qint64 kManagerApprovalSeconds = 120;

// How long a session read from the database is trusted without reading it again.
constexpr qint64 kSessionRecheckMs = 1000;

// The live session of the token, from memory when it is fresh there; none when there is no such
// session or it has been idle for its lifetime (server/session_hours).
Session load_session(Storage& storage, const QString& token);
// The same, always read from the database.
Session read_session(Storage& storage, const QString& token);
// A new session of the store; the operator is empty for a pre-login approval.
Session create_session(Storage& storage, const QString& account, const QString& store, const QString& operator_name,
                       const QString& operator_account = {});
void end_session(Storage& storage, const QString& token);
// Every session of the operator (a deleted or changed staff account) ends with this transaction.
bool end_operator_sessions(Storage& storage, const QString& account, const QString& store, const QString& user);
// A request on the session counts as its last: the stamp is renewed once it is older than a tenth of
// the lifetime (a minute at most), so that most reads stay on the read road. False when the stamp
// could not be written (on the read road: the request is to be run as a write).
bool keep_session_alive(Storage& storage, Session& session);
// Stamps the server's own approval of a manager password on the session (made when there is none).
void approve_manager(Storage& storage, Session& session, const QString& account, const QString& store);
bool manager_recently_approved(const Session& session);
qint64 now_seconds();
// A matched card password: good for one debit of that card within kManagerApprovalSeconds.
void approve_card(Storage& storage, Session& session, const QString& card_number);
bool card_recently_approved(const Session& session, const QString& card_number);
// The approval is used up by the debit it allowed.
void spend_card_approval(Storage& storage, Session& session);
// What the database keeps of a token (its SHA-256, in hex), so that a copy of the file holds no live session.
QString token_digest(const QString& token);

// Failed password checks of one user (a staff account, or the manager or card check) from one source
// address: after the fifth, that user's checks from that address are refused for this many seconds
// after the last one. Other addresses go on, so that no desk can lock another out.
constexpr qint64 kPasswordBlockSeconds = 60;
constexpr int kFreePasswordFailures = 5;
bool password_checks_blocked(Storage& storage, const QString& account, const QString& store, const QString& user,
                             const QString& source);
void record_password_check(Storage& storage, const QString& account, const QString& store, const QString& user,
                           const QString& source, bool passed);
