#include "server/dispatcher.h"

#include "protocol/command_catalogue.h"
#include "server/handler_registry.h"
#include "server/schema.h"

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

std::optional<QStringList> request_texts(const WireValues& packet) {
    const QString kind = packet[2].as_text();
    if (kind == packet::kSingleRequest)
        return QStringList{packet[packet::kRequestTextSlot].as_text()};
    if (kind == packet::kBatchRequest)
        return batch_texts(packet);
    return std::nullopt;
}

// The identity of the request against its session, then the right the command's kind asks for.
QString access_refusal(CommandKind kind, const Session& session, const QString& account, const QString& store) {
    if (session.valid() && (session.account != account || session.store != store))
        return kWrongStoreMessage;
    if (kind == CommandKind::BeforeLogin)
        return {};
    if (kind == CommandKind::PrivilegedWrite)
        return manager_recently_approved(session) ? QString() : kManagerApprovalNeeded;
    if (!session.valid() || session.operator_name.isEmpty())
        return QStringLiteral("请先登录");
    return {};
}

bool already_handled(Storage& storage, const QByteArray& request_id) {
    const auto rows = storage.select(
        QStringLiteral("SELECT 请求编号 FROM %1 WHERE 请求编号 = ?").arg(quoted_name(server_tables::handled_requests)),
        {QString::fromLatin1(request_id.toHex())});
    return rows && rows->record_count() > 0;
}

bool remember_handled(Storage& storage, const QByteArray& request_id, const Session& session) {
    return storage.execute(QStringLiteral("INSERT INTO %1 (请求编号, 授权账号, 授权门店, 时间) VALUES (?, ?, ?, ?)")
                               .arg(quoted_name(server_tables::handled_requests)),
                           {QString::fromLatin1(request_id.toHex()), session.account, session.store, now_seconds()});
}

struct Outcome {
    CommandResult result;
    bool writes = false;
};

Outcome run_command(Storage& storage, const QString& text, Session& session) {
    const auto request = decode_request(text);
    if (!request)
        return {CommandResult::refused(request.error())};
    const CommandEntry& entry = *request->entry;
    const CommandHandler handler = command_handlers().value(entry.number);
    if (!handler)
        return {CommandResult::refused(QStringLiteral("未知指令 %1").arg(entry.number))};
    // decode_request saw to it that every place of the identity fields holds the same value.
    const QString account = request->fields.value(kAccountField), store = request->fields.value(kStoreField);
    const QString refusal = access_refusal(entry.kind, session, account, store);
    if (!refusal.isEmpty())
        return {CommandResult::refused(refusal)};
    CommandContext context{storage, entry, request->fields, session, account, store};
    return {handler(context), entry.writes()};
}
} // namespace

WireValues handle_packet(Storage& storage, const WireValues& packet) {
    if (!well_formed(packet)) {
        qWarning().noquote() << "refused: malformed request packet";
        return error_reply(kMalformedRequestMessage);
    }
    const auto texts = request_texts(packet);
    if (!texts || texts->isEmpty()) {
        qWarning().noquote() << "refused: unknown request kind or empty batch";
        return error_reply(kMalformedRequestMessage);
    }
    const QByteArray request_id = packet[packet::kRequestIdSlot].bytes;
    if (!storage.begin())
        return error_reply(QStringLiteral("服务器存储不可用"));
    Session session = load_session(storage, packet[packet::kTokenSlot].as_text());
    if (!request_id.isEmpty() && already_handled(storage, request_id)) {
        storage.commit();
        return make_reply({reply::kOk, QStringLiteral("已处理"), {}, {}}, RecordSet().encode());
    }
    CommandResult last;
    bool writes = false;
    for (const QString& text : *texts) {
        Outcome outcome = run_command(storage, text, session);
        if (!outcome.result.ok) {
            storage.rollback();
            qWarning().noquote() << "refused:" << text.section(u'}', 0, 0).mid(1) << outcome.result.message;
            return error_reply(outcome.result.message);
        }
        writes = writes || outcome.writes;
        if (!outcome.result.session_token.isEmpty())
            session.token = outcome.result.session_token;
        last = std::move(outcome.result);
    }
    if ((writes && !request_id.isEmpty() && !remember_handled(storage, request_id, session)) || !storage.commit()) {
        storage.rollback();
        qWarning().noquote() << "storage failure:" << storage.last_error();
        return error_reply(QStringLiteral("服务器存储失败"));
    }
    return make_reply({reply::kOk, last.message, QString(), last.session_token}, last.records.encode());
}
