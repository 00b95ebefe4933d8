#include "server/dispatcher.h"

#include "protocol/command_catalogue.h"
#include "server/handler_registry.h"
#include "server/modules/modules.h"
#include "server/schema.h"
#include "server/sessions.h"

#include <QDebug>

namespace {
WireValues error_reply(const QString& why) {
    return make_reply({reply::kError, why, {}, {}}, RecordSet().encode());
}

bool well_formed(const WireValues& packet) {
    using Kind = WireValue::Kind;
    static const Kind kinds[packet::kSlotCount] = {Kind::Text, Kind::Text,    Kind::Text,  Kind::Text, Kind::Text,
                                                   Kind::Integer, Kind::Text, Kind::Bytes, Kind::Bytes};
    if (packet.size() != packet::kSlotCount)
        return false;
    for (int i = 0; i < packet::kSlotCount; ++i)
        if (packet[i].kind != kinds[i])
            return false;
    return true;
}

// The text of each text slot, decoded once (empty in the other slots); nullopt when one is no exact GBK.
std::optional<QStringList> slot_texts(const WireValues& packet) {
    QStringList texts(packet.size());
    for (qsizetype i = 0; i < packet.size(); ++i) {
        if (packet[i].kind != WireValue::Kind::Text)
            continue;
        std::optional<QString> text = packet[i].exact_text();
        if (!text)
            return std::nullopt;
        texts[i] = std::move(*text);
    }
    return texts;
}

std::optional<QStringList> request_texts(const WireValues& packet, const QStringList& by_slot) {
    const QString& kind = by_slot[2];
    if (kind == packet::kSingleRequest)
        return QStringList{by_slot[packet::kRequestTextSlot]};
    if (kind == packet::kBatchRequest || kind == packet::kReplayRequest)
        return batch_texts(packet);
    return std::nullopt;
}

// The identity of the request against its session, then the right the command's kind asks for.
QString access_refusal(const CommandEntry& entry, const Session& session, const QString& account, const QString& store) {
    const CommandKind kind = entry.kind;
    if (session.valid() && (session.account != account || session.store != store))
        return kWrongStoreMessage;
    if (kind == CommandKind::BeforeLogin)
        return {};
    const bool logged_in = session.valid() && !session.operator_name.isEmpty();
    if (kind == CommandKind::PrivilegedWrite) {
        // An approval before login opens the registration of a new operator, nothing else.
        if (!logged_in && entry.number != command::register_staff)
            return kLoginNeededMessage;
        return manager_recently_approved(session) ? QString() : kManagerApprovalNeeded;
    }
    return logged_in ? QString() : kLoginNeededMessage;
}

// The store a request id belongs to: the session's, or before login the first command's identity.
std::pair<QString, QString> request_id_store(const Request& request, const Session& session) {
    if (session.valid())
        return {session.account, session.store};
    for (const auto& decoded : request.commands)
        if (decoded)
            return {decoded->fields.value(kAccountField), decoded->fields.value(kStoreField)};
    return {};
}

bool already_handled(Storage& storage, const Request& request, const Session& session) {
    const auto [account, store] = request_id_store(request, session);
    static const QString sql = QStringLiteral("SELECT 请求编号 FROM %1 WHERE 授权账号 = ? AND 授权门店 = ? AND 请求编号 = ?")
                                   .arg(quoted_name(server_tables::handled_requests));
    const auto rows = storage.select(sql, {account, store, QString::fromLatin1(request.request_id.toHex())});
    return rows && rows->record_count() > 0;
}

// The request id is taken before the commands run: 0 when the store took it already, -1 on failure.
// A refused request gives it back with the rest of its changes.
int claim_request_id(Storage& storage, const Request& request, const Session& session) {
    const auto [account, store] = request_id_store(request, session);
    static const QString sql =
        QStringLiteral("INSERT INTO %1 (授权账号, 授权门店, 请求编号, 时间) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING")
            .arg(quoted_name(server_tables::handled_requests));
    return storage.execute_counted(sql, {account, store, QString::fromLatin1(request.request_id.toHex()), now_seconds()});
}

// A card number is known by its text without the blanks around it, whichever field holds it.
NamedFields trimmed_card_numbers(const NamedFields& fields) {
    NamedFields trimmed = fields;
    for (const QString& field : {QStringLiteral("卡号"), QStringLiteral("新卡号"), QStringLiteral("原卡号"),
                                 QStringLiteral("续费卡号")})
        if (trimmed.contains(field))
            trimmed[field] = trimmed.value(field).trimmed();
    return trimmed;
}

struct Answer {
    WireValues reply;
    bool ok = false;
    int statements = 0; // run on the read road
};

Answer refused(const QString& why) { return {error_reply(why), false, 0}; }

// The session can have changed since it was learnt: a refusal because of it is checked once more
// against the database.
QString access_refusal_checked(Storage& storage, const CommandEntry& entry, Session& session, const QString& token,
                               bool& read_again, const QString& account, const QString& store) {
    QString refusal = access_refusal(entry, session, account, store);
    if (refusal.isEmpty() || read_again)
        return refusal;
    read_again = true;
    session = read_session(storage, session.valid() ? session.token : token);
    return access_refusal(entry, session, account, store);
}

// Most writes answer no more than that they were done: that reply is made once.
WireValues answered(const CommandResult& result) {
    static const WireValues done = make_reply({reply::kOk, {}, {}, {}}, RecordSet().encode());
    if (result.message.isEmpty() && result.next_page.isEmpty() && result.session_token.isEmpty() &&
        result.records == RecordSet())
        return done;
    return make_reply({reply::kOk, result.message, result.next_page, result.session_token}, result.records.encode());
}

Answer run_commands(Storage& storage, const Request& request, Session& session, bool read_repeated = false) {
    const auto handled_before = [] {
        return Answer{make_reply({reply::kOk, QStringLiteral("已处理"), {}, {}}, RecordSet().encode()), true, 0};
    };
    // On the read road (learning a write's password work) the id is only looked up. A request that
    // writes nothing to remember never stores its id, so it looks none up either: a read then runs its
    // own statements alone, and is not read again within a snapshot for the lookup's sake.
    if (!request.request_id.isEmpty() && request.remembered && !storage.read_only()) {
        const int claimed = claim_request_id(storage, request, session);
        if (claimed < 0) {
            qWarning().noquote() << "storage failure:" << storage.last_error();
            return refused(QStringLiteral("服务器存储失败"));
        }
        if (claimed == 0)
            return handled_before();
    } else if (!request.request_id.isEmpty() && request.remembered && already_handled(storage, request, session)) {
        return handled_before();
    }
    if (!keep_session_alive(storage, session)) {
        if (!storage.write_wanted())
            qWarning().noquote() << "storage failure:" << storage.last_error();
        return refused(QStringLiteral("服务器存储失败"));
    }
    CommandResult last;
    bool read_again = false;
    BatchState batch;
    batch.replayed = request.replayed;
    batch.read_repeated = read_repeated;
    for (qsizetype i = 0; i < request.commands.size(); ++i) {
        const auto& decoded = request.commands[i];
        CommandResult result;
        if (!decoded) {
            result = CommandResult::refused(decoded.error());
        } else {
            const CommandEntry& entry = *decoded->entry;
            const CommandHandler handler = command_handlers().value(entry.number);
            // decode_request saw to it that every place of the identity fields holds the same value.
            const QString account = decoded->fields.value(kAccountField), store = decoded->fields.value(kStoreField);
            QString refusal =
                !handler ? QStringLiteral("未知指令 %1").arg(entry.number)
                         : access_refusal_checked(storage, entry, session, request.token, read_again, account, store);
            // A batch's last text may read back what the writes before it left; any other read in a
            // batch would be answered to nobody.
            if (refusal.isEmpty() && !entry.writes() && i + 1 < request.commands.size())
                refusal = kQueryInsideBatchMessage;
            // Every number of every command, by the catalogue's rule for its field: no handler can forget one.
            if (refusal.isEmpty())
                refusal = request.field_refusals[i];
            // The read that ends a batch sees what its writes left.
            if (refusal.isEmpty() && !entry.writes())
                refusal = finish_batch(storage, batch).message;
            const NamedFields fields = trimmed_card_numbers(decoded->fields);
            if (!refusal.isEmpty()) {
                result = CommandResult::refused(refusal);
            } else {
                CommandContext context{storage, entry, fields, session, account, store, request.source, batch,
                                       *request.passwords};
                result = handler(context);
            }
        }
        if (!result.ok) {
            if (!storage.write_wanted() && !request.passwords->learning())
                qWarning().noquote() << "refused:" << request.texts[i].section(u'}', 0, 0).mid(1) << result.message;
            return refused(result.message);
        }
        if (!result.session_token.isEmpty())
            session.token = result.session_token;
        last = std::move(result);
    }
    if (const CommandResult finished = finish_batch(storage, batch); !finished.ok)
        return refused(finished.message);
    WireValues reply = answered(last);
    // No peer takes a frame over the limit: the request is refused instead, and a write undone.
    if (encoded_size(reply) > kMaxFrameBytes) {
        qWarning().noquote() << "refused: reply over the frame limit for" << request.texts.last().section(u'}', 0, 0).mid(1);
        return refused(kReplyTooLargeMessage);
    }
    return {std::move(reply), true, 0};
}

// The commands on the read road; nullopt when one wanted to write.
std::optional<Answer> run_read_only(Storage& storage, const Request& request, Session& session,
                                    bool repeated = false) {
    storage.set_read_only(true);
    Answer answer = run_commands(storage, request, session, repeated);
    const bool write_wanted = storage.write_wanted();
    answer.statements = storage.statements_run();
    storage.set_read_only(false);
    if (write_wanted)
        return std::nullopt;
    return answer;
}
} // namespace

std::expected<Request, WireValues> read_request(const WireValues& packet) {
    if (!well_formed(packet)) {
        qWarning().noquote() << "refused: malformed request packet";
        return std::unexpected(error_reply(kMalformedRequestMessage));
    }
    const auto by_slot = slot_texts(packet);
    if (!by_slot) {
        qWarning().noquote() << "refused: a text that is no GBK";
        return std::unexpected(error_reply(kUndecodableTextMessage));
    }
    const auto texts = request_texts(packet, *by_slot);
    if (!texts || texts->isEmpty()) {
        qWarning().noquote() << "refused: unknown request kind or empty batch";
        return std::unexpected(error_reply(kMalformedRequestMessage));
    }
    if (texts->size() > kMaxBatchTexts) {
        qWarning().noquote() << "refused: a batch of" << texts->size() << "texts";
        return std::unexpected(error_reply(kBatchTooLargeMessage));
    }
    Request request;
    request.texts = *texts;
    request.token = (*by_slot)[packet::kTokenSlot];
    request.request_id = packet[packet::kRequestIdSlot].bytes;
    request.replayed = (*by_slot)[2] == packet::kReplayRequest;
    request.writes = (*by_slot)[2] == packet::kBatchRequest || request.replayed;
    for (const QString& text : request.texts) {
        request.commands << decode_request(text);
        const auto& decoded = request.commands.last();
        // On the worker that reads it, not on the one writer.
        request.field_refusals << (decoded ? field_value_refusal(*decoded->entry, decoded->fields) : QString());
        request.writes = request.writes || (decoded && decoded->entry->kind != CommandKind::Query);
        request.remembered = request.remembered || (decoded && decoded->entry->writes());
    }
    return request;
}

bool learn_password_work(Storage& storage, const Request& request) {
    const bool checks_passwords = std::any_of(request.commands.cbegin(), request.commands.cend(), [](const auto& decoded) {
        return decoded && works_on_passwords(decoded->entry->number);
    });
    if (!checks_passwords)
        return false;
    Session session = load_session(storage, request.token);
    request.passwords->set_learning(true);
    run_read_only(storage, request, session);
    request.passwords->set_learning(false);
    return request.passwords->has_pending();
}

std::optional<WireValues> answer_query(Storage& storage, const Request& request) {
    Session session = load_session(storage, request.token);
    // SQLite opens a snapshot at no cost: there every read is made once, within one.
    if (!storage.postgres() && storage.begin_snapshot()) {
        const std::optional<Answer> answer = run_read_only(storage, request, session);
        storage.rollback();
        return answer ? std::optional(answer->reply) : std::nullopt;
    }
    const Session learnt = session;
    std::optional<Answer> answer = run_read_only(storage, request, session);
    if (!answer)
        return std::nullopt;
    // Reads of several statements are made again within one snapshot, so that they agree.
    if (answer->statements > 1 && storage.begin_snapshot()) {
        session = learnt;
        answer = run_read_only(storage, request, session, true);
        storage.rollback();
        if (!answer)
            return std::nullopt;
    }
    return answer->reply;
}

WriteAnswer apply_grouped_write(Storage& storage, const Request& request, bool guarded) {
    if (guarded && !storage.savepoint())
        return {storage_failure_reply(), false};
    const Storage::Mark mark = storage.mark();
    Session session = load_session(storage, request.token);
    Answer answer = run_commands(storage, request, session);
    if (!guarded) {
        if (answer.ok)
            return {answer.reply, true};
        return {answer.reply, false, !storage.drop_unchanged_since(mark)};
    }
    if (answer.ok && storage.release_savepoint())
        return {answer.reply, true};
    storage.rollback_to_savepoint();
    return {answer.ok ? storage_failure_reply() : answer.reply, false};
}

WireValues apply_write(Storage& storage, const Request& request) {
    if (!storage.begin())
        return error_reply(QStringLiteral("服务器存储不可用"));
    Session session = load_session(storage, request.token);
    Answer answer = run_commands(storage, request, session);
    if (!answer.ok) {
        storage.rollback();
        return answer.reply;
    }
    if (!storage.commit()) {
        qWarning().noquote() << "storage failure:" << storage.last_error();
        storage.rollback();
        return storage_failure_reply();
    }
    return answer.reply;
}

WireValues storage_failure_reply() { return error_reply(QStringLiteral("服务器存储失败")); }

WireValues handle_packet(Storage& storage, const WireValues& packet) {
    const auto request = read_request(packet);
    if (!request)
        return request.error();
    if (!request->writes)
        if (auto reply = answer_query(storage, *request))
            return *reply;
    return apply_write(storage, *request);
}
