#include "data/server_link.h"

#include "core/field_rules.h"
#include "core/settings.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/request_filter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>
#include <algorithm>

namespace {
constexpr int kMaxResends = 2;

const QString kResendNotice = QStringLiteral("再次解析 ");

// The exchange in flight: a resend repeats its packet with the same request id, so the server applies
// it once. The request may carry a password, so all of it is cleared when the exchange ends.
struct Exchange {
    WireValues packet;
    QStringList header_texts;
    QDeadlineTimer replies_due; // every wait for its reply, resends included, ends by then
    bool resent = false;
};
Exchange current;

// The kept connection has answered an exchange: only then can it have dropped unseen since.
bool link_reused = false;

std::function<void(const QString&)> offline_listener;
std::function<void(bool)> busy_indicator;
int busy_depth = 0;

// While the desk waits on the link its windows cannot repaint: the shell shows that it is busy.
class BusyScope {
public:
    BusyScope() {
        if (busy_depth++ == 0 && busy_indicator)
            busy_indicator(true);
    }
    ~BusyScope() {
        if (--busy_depth == 0 && busy_indicator)
            busy_indicator(false);
    }
};

std::function<bool(StoreSession&)> session_renewal;
bool renewing = false; // a request made while the operator logs in again is not renewed in turn

void wait_processing_events(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool connect_once() {
    const QString host = setting(QStringLiteral("server/host"), QStringLiteral("127.0.0.1"));
    const auto port = quint16(setting_int(QStringLiteral("server/port"), 5668));
    return server_client().connect(host, 1, port);
}

bool open_link() {
    server_client().close_connection();
    link_reused = false;
    if (connect_once())
        return true;
    wait_processing_events(100);
    return connect_once();
}

int wait_left(const QDeadlineTimer& due) { return int(std::max<qint64>(0, due.remainingTime())); }

// The rest of the run is offline: the shell is told so, once.
void switch_offline(StoreSession& session) {
    if (session.offline)
        return;
    session.offline = true;
    if (offline_listener)
        offline_listener(QString());
}

// The 偏移 of the next page a paged list's last reply named; empty after its last page.
QString next_page;

struct Exchanged {
    Result<RecordSet> records;
    bool link_lost = false; // no connection or no whole reply: a write sent may have been applied or not
};

// A failure after a resend carries its notice, told once by the window.
Result<RecordSet> failed_exchange(const QString& message) {
    return std::unexpected(Failure{message, current.resent ? kResendNotice : QString()});
}

// Told when a reply's header is taken, before its record set is decoded.
using HeaderTaken = std::function<void()>;

// Sends one packet on the kept connection and reads the reply's header and record set.
Exchanged exchange_once(StoreSession& session, const WireValues& packet, const HeaderTaken& header_taken) {
    const BusyScope busy;
    next_page.clear();
    if (!server_client().open() && !open_link())
        return {failure(kConnectFailedMessage), true};
    current.packet = packet;
    current.replies_due = QDeadlineTimer(server_client().reply_timeout_ms());
    current.resent = false;
    WireValues reply;
    exchange_on_link(packet, reply, current.replies_due);
    QByteArray parsed;
    const bool full_reply = request_record_set_retry(reply, current.header_texts, 1, parsed);
    const QStringList header_texts = std::exchange(current.header_texts, {});
    current.packet.clear();
    if (!full_reply)
        return {failed_exchange(kConnectFailedMessage), true};
    const ReplyHeader header{header_texts[0], header_texts[1], header_texts[2], header_texts[3]};
    if (!header.ok())
        return {failed_exchange(header.message)};
    if (!header.session_token.isEmpty())
        session.token = header.session_token;
    next_page = header.command;
    if (header_taken)
        header_taken();
    auto records = RecordSet::decode(parsed);
    if (!records)
        return {failed_exchange(QStringLiteral("服务器回复无法解析"))};
    record_set_object() = *records;
    return {*records};
}

bool renew_session(StoreSession& session) {
    if (!session_renewal || renewing || session.offline || session.operator_account.isEmpty())
        return false;
    renewing = true;
    const bool renewed = session_renewal(session);
    renewing = false;
    return renewed;
}

// A session the server ended is renewed by the operator's login, and the packet sent once more under
// the new session; its request id is the same, so it is applied once at most.
Exchanged exchange(StoreSession& session, WireValues packet, const HeaderTaken& header_taken = {}) {
    Exchanged answer = exchange_once(session, packet, header_taken);
    if (answer.records || answer.link_lost || answer.records.error().message != kLoginNeededMessage
        || !renew_session(session))
        return answer;
    packet[packet::kTokenSlot] = WireValue::text(session.token);
    return exchange_once(session, packet, header_taken);
}

// A text GBK cannot hold would reach the server altered, so it is refused too.
Result<void> passes_filter(const QString& text) {
    auto passed = filter_request_keywords(text);
    if (passed)
        passed = gbk_rule(QStringLiteral("请求"), text);
    return passed;
}

Result<WireValues> query_packet(const StoreSession& session, const QString& request_text) {
    if (auto passed = passes_filter(request_text); !passed)
        return std::unexpected(passed.error());
    return make_request_packet(request_text, session.token, new_request_id());
}

Result<RecordSet> exchange_query(StoreSession& session, const WireValues& packet, const HeaderTaken& header_taken = {}) {
    record_set_object().close();
    Exchanged answer = exchange(session, packet, header_taken);
    if (answer.link_lost)
        switch_offline(session);
    return std::move(answer.records);
}
} // namespace

QByteArray new_request_id() {
    QByteArray id = QUuid::createUuid().toRfc4122();
    const quint64 now_ms = quint64(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < 6; ++i)
        id[i] = char(now_ms >> (40 - 8 * i));
    id[6] = char((id[6] & 0x0F) | 0x70); // version 7: the time first, then random
    return id;
}

QString request_text(const StoreSession& session, int command, const NamedFields& values) {
    return encode_request(catalogue_entry(command), session.with_identity(values));
}

Result<QString> checked_request_text(const StoreSession& session, int command, const NamedFields& values) {
    const NamedFields fields = session.with_identity(values);
    const QString field = field_breaking_split(catalogue_entry(command), fields);
    if (!field.isEmpty())
        return failure(QStringLiteral("%1不能包含“}{”，也不能以“{”开头或以“}”结尾").arg(field));
    for (auto value = fields.cbegin(); value != fields.cend(); ++value)
        if (auto held = gbk_rule(value.key(), value.value()); !held)
            return std::unexpected(held.error());
    // What the server would refuse is refused here, before anything is sent, queued or written locally.
    if (const QString refusal = field_value_refusal(catalogue_entry(command), fields); !refusal.isEmpty())
        return failure(refusal);
    return encode_request(catalogue_entry(command), fields);
}

Result<void> connect_server() {
    const BusyScope busy;
    if (!open_link())
        return failure(kConnectFailedMessage);
    return {};
}

void disconnect_server() { server_client().close_connection(); }

Result<void> reach_server() { return server_client().open() ? Result<void>() : connect_server(); }

bool exchange_on_link(const WireValues& packet, WireValues& reply, QDeadlineTimer due) {
    ServerClient& client = server_client();
    reply.clear();
    if (!client.open() && !open_link())
        return false;
    const bool kept = link_reused;
    bool answered = client.send_and_receive(packet, reply, wait_left(due));
    // Dropped since its last exchange: a new connection, the same packet, once.
    if (!answered && kept && !client.open() && !due.hasExpired() && open_link())
        answered = client.send_and_receive(packet, reply, wait_left(due));
    link_reused = answered;
    if (!answered)
        client.close_connection(); // a late reply is never taken for the next request's
    return answered;
}

bool request_record_set_retry(WireValues& reply, QStringList& header_texts, int, QByteArray& parsed) {
    for (int resends = 0;; ++resends) {
        header_texts.clear();
        parsed.clear();
        if (reply.size() >= reply::kMinimumValues)
            break;
        if (resends == kMaxResends || current.replies_due.hasExpired() || !connect_server())
            return false;
        current.resent = true;
        exchange_on_link(current.packet, reply, current.replies_due);
    }
    reply.resize(reply::kMinimumValues);
    for (int i = 0; i < 4; ++i)
        header_texts << reply[i].as_text();
    parsed = reply[4].bytes;
    return true;
}

Result<RecordSet> request_record_set(StoreSession& session, const QString& request_text) {
    const auto packet = query_packet(session, request_text);
    if (!packet) {
        record_set_object().close();
        return std::unexpected(packet.error());
    }
    return exchange_query(session, *packet);
}

Result<RecordSet> request_record_set(StoreSession& session, int command, const NamedFields& values) {
    const auto text = checked_request_text(session, command, values);
    if (!text)
        return std::unexpected(text.error());
    return request_record_set(session, *text);
}

Result<void> send_without_reply(StoreSession& session, int command, const NamedFields& values) {
    auto reply = request_record_set(session, command, values);
    if (!reply)
        return std::unexpected(reply.error());
    return {};
}

namespace {
Result<WireValues> page_packet(const StoreSession& session, int command, const NamedFields& values) {
    const auto text = checked_request_text(session, command, values);
    if (!text)
        return std::unexpected(text.error());
    return query_packet(session, *text);
}
} // namespace

Result<void> read_pages(StoreSession& session, int command, const NamedFields& values,
                        const std::function<void(const RecordSet&)>& page) {
    NamedFields asked = values;
    asked[kPageOffsetField] = QStringLiteral("0");
    Result<WireValues> packet = page_packet(session, command, asked);
    for (qlonglong offset = 0;;) {
        if (!packet)
            return std::unexpected(packet.error());
        qlonglong next = 0;
        Result<WireValues> next_packet = failure(QString()); // made once the reply names a next page
        // The next page is asked for as soon as the reply names it: the server reads it while this
        // page is decoded and handed on.
        const auto reply = exchange_query(session, *packet, [&] {
            next = next_page.toLongLong();
            if (next <= offset)
                return;
            asked[kPageOffsetField] = QString::number(next);
            next_packet = page_packet(session, command, asked);
            if (next_packet)
                server_client().send_ahead(*next_packet);
        });
        if (!reply)
            return std::unexpected(reply.error());
        page(*reply);
        // A next page that does not move on would be asked for without end.
        if (next <= offset)
            break;
        offset = next;
        packet = std::move(next_packet);
    }
    return {};
}

void set_offline_listener(std::function<void(const QString&)> listener) { offline_listener = std::move(listener); }

void set_busy_indicator(std::function<void(bool)> indicator) { busy_indicator = std::move(indicator); }

void tell_saved_offline() {
    if (offline_listener)
        offline_listener(kSavedOfflineNotice);
}

void set_session_renewal(std::function<bool(StoreSession&)> renew) { session_renewal = std::move(renew); }

void WriteOperation::add(int command, const NamedFields& values) {
    const auto text = checked_request_text(session_, command, values);
    if (!text && refusal_.isEmpty())
        refusal_ = text.error().message;
    if (text)
        texts_.append(*text);
}

Result<void> WriteOperation::commit() {
    const QStringList texts = std::exchange(texts_, {});
    const auto steps = std::exchange(after_commit_, {});
    if (const QString refused = std::exchange(refusal_, {}); !refused.isEmpty())
        return failure(refused);
    // Filtered here in both modes, so nothing of a refused operation goes out.
    for (const QString& text : texts)
        if (auto passed = passes_filter(text); !passed)
            return passed;
    bool saved_offline = false; // the operation in hand when the link failed
    if (!texts.isEmpty() && session_.offline) {
        if (auto queued = queue_offline_requests(texts); !queued)
            return queued;
        saved_offline = began_online_;
    } else if (!texts.isEmpty()) {
        const QByteArray id = new_request_id();
        Exchanged answer = exchange(session_, make_batch_packet(texts, session_.token, id));
        if (answer.link_lost) {
            // Applied or not, the server takes this id once only: the replay sends the writes under it.
            switch_offline(session_);
            if (auto queued = queue_offline_requests(texts, id); !queued)
                return queued;
            saved_offline = true;
        } else if (!answer.records) {
            return std::unexpected(answer.records.error());
        } else {
            last_reply_ = *answer.records;
        }
    }
    for (const auto& step : steps)
        step();
    if (saved_offline)
        tell_saved_offline();
    return {};
}
