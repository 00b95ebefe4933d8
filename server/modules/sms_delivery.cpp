/*
 * Drives delivery from two sides: a timer tick starts a request when none is running, and the end
 * of a request records the outcome and, once the gateway has answered for that message, starts the
 * next one at once. A backlog therefore drains without waiting for ticks, while an unreachable
 * gateway is tried again only at the timer's pace. The busy_ flag links both sides and keeps a
 * single request under way.
 */
#include "server/modules/sms_delivery.h"

#include "core/settings.h"
#include "server/modules/sms_outbox.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <cstdio>

namespace {
QByteArray form_of(const OutboxMessage& message) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("account"), message.account);
    form.addQueryItem(QStringLiteral("store"), message.store);
    form.addQueryItem(QStringLiteral("mobile"), message.mobile);
    form.addQueryItem(QStringLiteral("text"), message.text);
    form.addQueryItem(QStringLiteral("pieces"), QString::number(message.pieces));
    // QUrlQuery leaves "+" as it is, which a form decoder would read as a space.
    return form.toString(QUrl::FullyEncoded).replace("+", "%2B").toUtf8();
}
} // namespace

SmsDelivery::SmsDelivery(Storage& storage, const QUrl& gateway, int interval_ms, int timeout_ms, QObject* parent)
    : QObject(parent), storage_(storage), gateway_(gateway), timeout_ms_(timeout_ms) {
    connect(&timer_, &QTimer::timeout, this, &SmsDelivery::deliver_next);
    timer_.start(interval_ms);
}

void SmsDelivery::deliver_next() {
    if (busy_)
        return;
    const std::optional<OutboxMessage> message = next_waiting_sms(storage_);
    if (!message)
        return;
    QNetworkRequest request(gateway_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The time-out also ends a silent request with finished, which is what clears busy_. Without
    // it one hanging connection would stop delivery for good.
    request.setTransferTimeout(timeout_ms_);
    busy_ = true;
    QNetworkReply* reply = network_.post(request, form_of(*message));
    const qint64 id = message->id;
    // The id is copied because message ends with this function. Naming this as context drops the
    // callback if the object is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] { finish(reply, id); });
}

void SmsDelivery::finish(QNetworkReply* reply, qint64 id) {
    reply->deleteLater();
    // Cleared before deliver_next is called below, which would otherwise return at once.
    busy_ = false;
    // Without an HTTP answer the attribute is empty and converts to 0, which lands in the last
    // branch and leaves the message waiting.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300) {
        set_sms_state(storage_, id, kSmsSent);
        deliver_next();
    } else if (status >= 400 && status < 500) {
        std::fprintf(stderr, "message gateway refused message %lld: HTTP %d\n", id, status);
        set_sms_state(storage_, id, kSmsRefused);
        deliver_next();
    } else {
        std::fprintf(stderr, "message gateway not reached: %s\n", qPrintable(reply->errorString()));
    }
}

std::unique_ptr<SmsDelivery> sms_delivery_from_settings(Storage& storage) {
    const QString address = setting(QStringLiteral("server/sms_gateway_url"));
    if (address.isEmpty())
        return nullptr;
    const QUrl gateway(address, QUrl::StrictMode);
    // Strict parsing still accepts a relative address such as "gateway/send", whose scheme is
    // empty, so the scheme is checked as well.
    if (!gateway.isValid() || !QStringList{"http", "https"}.contains(gateway.scheme())) {
        std::fprintf(stderr, "server/sms_gateway_url is no http(s) address; messages stay in the outbox\n");
        return nullptr;
    }
    return std::make_unique<SmsDelivery>(storage, gateway,
                                         setting_int(QStringLiteral("server/sms_delivery_interval_ms"), 5000),
                                         setting_int(QStringLiteral("server/sms_gateway_timeout_ms"), 10000));
}
