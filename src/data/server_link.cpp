#include "data/server_link.h"

#include "app/messages.h"
#include "core/settings.h"
#include "data/global_objects.h"
#include "data/offline_queue.h"
#include "data/request_filter.h"

#include <QCoreApplication>
#include <algorithm>
#include <QUuid>
#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int kMaxResends = 2;
const QString kQueueWriteFailed = QStringLiteral("断网记录保存失败！");
// Why the last request failed, and whether the operator has seen it.
QString last_message;
bool failure_shown = false;

void start_request() {
    last_message.clear();
    failure_shown = false;
}

// The packet in flight: a resend repeats it with the same request id, so the server applies it once.
WireValues current_packet;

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

// Sends one packet on the open (or a new) connection and reads the reply's header and record set.
std::optional<RecordSet> exchange(const WireValues& packet) {
    RuntimeValues& values = runtime();
    if (server_client().current_handle() < 1 && !connect_server())
        return std::nullopt;
    current_packet = packet;
    WireValues reply;
    server_client().send_and_receive(packet, reply);
    QByteArray parsed;
    const bool full_reply = request_record_set_retry(reply, values.header_texts, 1, parsed);
    // The request may carry a password: keep it no longer than the exchange.
    current_packet.clear();
    values.request_text.clear();
    if (!full_reply) {
        last_message = kConnectFailedMessage;
        return std::nullopt;
    }
    const ReplyHeader header{values.header_texts[0], values.header_texts[1], values.header_texts[2],
                             values.header_texts[3]};
    last_message = header.message;
    if (!header.ok())
        return std::nullopt;
    if (!header.session_token.isEmpty())
        values.session_token = header.session_token;
    auto records = RecordSet::decode(parsed);
    if (!records) {
        last_message = QStringLiteral("服务器回复无法解析");
        return std::nullopt;
    }
    record_set_object() = *records;
    values.record_count = records->record_count();
    return records;
}

QByteArray new_request_id() { return QUuid::createUuid().toRfc4122(); }

bool passes_filter(const QString& text) {
    runtime().request_text = text;
    runtime().filter_pass = filter_request_keywords(text) ? 1 : 0;
    if (!runtime().filter_pass) {
        server_client().close_connection();
        failure_shown = true; // the filter showed the word
    }
    return runtime().filter_pass == 1;
}

bool queue_writes(const QStringList& texts) {
    if (queue_offline_requests(texts))
        return true;
    last_message = kQueueWriteFailed;
    return false;
}
} // namespace

QStringList identity_fields() {
    const RuntimeValues& values = runtime();
    return {values.store_account, values.store_name, values.store_account, values.store_name};
}

QString build_request_text(int command, const QStringList& fields) {
    return QStringLiteral("{") + QString::number(command) + QStringLiteral("}{") + fields.join(QStringLiteral("}{"))
        + QStringLiteral("}");
}

bool connect_server() {
    server_client().close_connection();
    bool connected = connect_once();
    if (!connected) {
        wait_processing_events(100);
        connected = connect_once();
    }
    runtime().connected = connected;
    if (!connected) {
        show_message(kConnectFailedMessage);
        last_message = kConnectFailedMessage;
        failure_shown = true;
    }
    return connected;
}

void disconnect_server() { server_client().close_connection(); }

bool request_record_set_retry(WireValues& reply, QStringList& header_texts, int, QByteArray& parsed) {
    for (int resends = 0;; ++resends) {
        header_texts.clear();
        parsed.clear();
        if (reply.size() >= reply::kMinimumValues)
            break;
        if (resends == kMaxResends || !connect_server())
            return false;
        show_message(QStringLiteral("再次解析 "));
        server_client().send_and_receive(current_packet, reply);
    }
    reply.resize(reply::kMinimumValues);
    for (int i = 0; i < 4; ++i)
        header_texts << reply[i].as_text();
    parsed = reply[4].bytes;
    return true;
}

std::optional<RecordSet> request_record_set(const QString& request_text) {
    start_request();
    record_set_object().close();
    runtime().record_count = 0;
    if (!passes_filter(request_text))
        return std::nullopt;
    return exchange(make_request_packet(request_text, runtime().session_token, new_request_id()));
}

bool send_without_reply(const QString& request_text) { return request_record_set(request_text).has_value(); }

std::optional<RecordSet> query_once(const QString& request_text) {
    if (!connect_server())
        return std::nullopt;
    auto reply = request_record_set(request_text);
    disconnect_server();
    return reply;
}

QString last_reply_message() { return last_message; }

void report_request_failure() {
    if (!failure_shown && !last_message.isEmpty())
        show_message(last_message);
    failure_shown = true;
}

bool WriteOperation::commit() {
    start_request();
    // Filtered here in both modes, so a refusal is known to have been shown.
    bool applied = std::all_of(texts_.cbegin(), texts_.cend(), passes_filter);
    runtime().request_text.clear();
    if (applied && !texts_.isEmpty())
        applied = runtime().offline_mode
            ? queue_writes(texts_)
            : exchange(make_batch_packet(texts_, runtime().session_token, new_request_id())).has_value();
    texts_.clear();
    const auto steps = std::exchange(after_commit_, {});
    if (applied)
        for (const auto& step : steps)
            step();
    return applied;
}
