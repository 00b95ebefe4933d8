#include "server/dispatcher.h"

#include "server/command_table.h"
#include "server/schema.h"
#include "server/sessions.h"
#include "server/storage.h"

#include <QDebug>

namespace {
struct ParsedRequest {
    int command = 0;
    QStringList fields;
};

// "{N}{f1}...{fn}"; nullopt when the text is not of that form.
std::optional<ParsedRequest> parse_request_text(const QString& text) {
    if (text.size() < 3 || !text.startsWith(u'{') || !text.endsWith(u'}'))
        return std::nullopt;
    QStringList parts = text.mid(1, text.size() - 2).split(QStringLiteral("}{"));
    bool ok = false;
    const int command = parts.takeFirst().toInt(&ok);
    if (!ok || command < 0)
        return std::nullopt;
    return ParsedRequest{command, parts};
}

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

QString access_refusal(const CommandSpec& entry, const Session& session, const QString& account, const QString& store) {
    if (session.valid() && (session.account != account || session.store != store))
        return kWrongStoreMessage;
    if (entry.access == Access::Open)
        return {};
    if (entry.access == Access::Session && (!session.valid() || session.operator_name.isEmpty()))
        return QStringLiteral("请先登录");
    if (entry.access == Access::ManagerApproved && !manager_recently_approved(session))
        return kManagerApprovalNeeded;
    return {};
}

// Whether the command's repeated account and store, when it has them, are the identity's own.
bool repeats_own_store(const CommandSpec& entry, const QStringList& fields) {
    return entry.store_pair < 0
        || (fields.value(entry.store_pair) == fields.value(0) && fields.value(entry.store_pair + 1) == fields.value(1));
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
    const auto request = parse_request_text(text);
    if (!request)
        return {CommandResult::refused(kMalformedRequestMessage)};
    const CommandSpec* entry = command_table().find(request->command);
    if (!entry)
        return {CommandResult::refused(QStringLiteral("未知指令 %1").arg(request->command))};
    if (entry->field_count >= 0 && request->fields.size() != entry->field_count)
        return {CommandResult::refused(QStringLiteral("指令 %1 的字段数不对").arg(request->command))};
    const QString account = request->fields.value(0), store = request->fields.value(1);
    const QString refusal = access_refusal(*entry, session, account, store);
    if (!refusal.isEmpty())
        return {CommandResult::refused(refusal)};
    if (!repeats_own_store(*entry, request->fields))
        return {CommandResult::refused(kWrongStoreMessage)};
    CommandContext context{storage, request->fields, session, request->command, account, store};
    return {entry->handler(context), entry->writes};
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
