#pragma once
// Hands the outbox's waiting messages to the message gateway, one at a time and oldest first.
//
// The gateway is an HTTP endpoint (setting "server/sms_gateway_url"); each message is a form POST
// with account, store, mobile, text and pieces in UTF-8. A 2xx answer marks the message sent, a 4xx
// answer marks it refused; anything else (no answer, a time-out, a 5xx) leaves it waiting for the
// next round. Without a gateway the messages simply wait in the outbox.
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>

class Storage;

class SmsDelivery : public QObject {
    Q_OBJECT
public:
    SmsDelivery(Storage& storage, const QUrl& gateway, int interval_ms, int timeout_ms, QObject* parent = nullptr);

private:
    void deliver_next();
    void finish(QNetworkReply* reply, qint64 id);

    Storage& storage_;
    QUrl gateway_;
    int timeout_ms_;
    QNetworkAccessManager network_;
    QTimer timer_;
    bool busy_ = false;
};

// The delivery the settings ask for, or none when no gateway is set.
std::unique_ptr<SmsDelivery> sms_delivery_from_settings(Storage& storage);
