#pragma once
// Turns one request packet into its reply: checks the packet, the session and the identity, and runs
// the commands of the request. A query goes the read road (no write transaction); a write is applied
// in a transaction, alone or as one part of a group commit.
#include "protocol/command_catalogue.h"
#include "protocol/wire_codec.h"
#include "server/password_work.h"

#include <expected>
#include <memory>

class Storage;

struct Request {
    QList<std::expected<DecodedRequest, QString>> commands; // each text decoded, or why not
    QStringList field_refusals; // of each command, by the catalogue's rules for its fields: checked once
    QStringList texts;
    QString token;
    QByteArray request_id;
    QString source;          // the peer's address
    bool writes = false;     // a batch, or a command that is no query
    bool remembered = false; // holds a write command: applied once per request id
    bool replayed = false;   // an offline operation sent by the replay of the queue
    // The password hashes its commands need, worked out beforehand when it has any (learn_password_work).
    std::shared_ptr<PasswordWork> passwords = std::make_shared<PasswordWork>();
};

// The most texts one batch holds: a larger one would hold its worker and the store's writer for long,
// and is refused whole.
constexpr qsizetype kMaxBatchTexts = 1000;
inline const QString kBatchTooLargeMessage = QStringLiteral("批量请求超过1000条，请分批提交");

// The request of a packet, or the reply that refuses a malformed one.
std::expected<Request, WireValues> read_request(const WireValues& packet);

// Runs the request on the read road to note the password hashes it needs; true when it needs some,
// which request.passwords->work_out() then works out.
bool learn_password_work(Storage& storage, const Request& request);

// A query answered without a write transaction, in a read-only snapshot (on PostgreSQL only when it reads
// more than once); nullopt when a command wants to write after all: the request then goes the write road.
std::optional<WireValues> answer_query(Storage& storage, const Request& request);

struct WriteAnswer {
    WireValues reply;
    bool applied = false;      // OK: its changes are to be kept
    bool left_changes = false; // refused without a savepoint after it changed rows
};
// A write inside the transaction the caller has open: kept when applied. Refused, it is undone by its
// own savepoint when `guarded`; without one it leaves nothing unless left_changes says otherwise, and
// then only a rollback of the whole transaction undoes it.
WriteAnswer apply_grouped_write(Storage& storage, const Request& request, bool guarded);
// A write in a transaction of its own.
WireValues apply_write(Storage& storage, const Request& request);
// The reply to a write whose applied changes were lost with their transaction.
WireValues storage_failure_reply();

// The whole road for one packet, for a caller that has one storage and one thread.
WireValues handle_packet(Storage& storage, const WireValues& packet);
