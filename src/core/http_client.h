#pragma once
// One HTTP exchange over libcurl: exact request headers, cookies in and out, raw response headers.
#include <QByteArray>
#include <QString>

struct HttpExchange {
    QString url;
    int method = 0;             // 1 = POST, any other value GET; a body is sent for every method but 0
    QString post_text;          // body when post_bytes is empty (sent as GBK)
    QString cookies;            // sent as "Cookie:"; merged with the received ones when merge_cookies is on
    bool merge_cookies = false;
    QString received_cookies;   // out: "name=value; name=value" as the response set them
    QString headers;            // in: extra request headers (CR LF separated); out: the headers as sent
    QString response_headers;   // out: raw response headers, CR LF separated
    bool no_redirect = false;
    QByteArray post_bytes;
    bool use_proxy = false;
    QString proxy;
    int status = 0;             // out: HTTP status of the last response, 0 when none came
    int timeout_ms = 0;         // the whole exchange, connecting included; 0: the settings below
};

// Performs the exchange and returns the response body; empty when the exchange failed.
// Timeouts: settings "http/connect_timeout_ms" (10000) and "http/timeout_ms" (30000), unless the
// exchange names its own.
QByteArray http_request(HttpExchange& exchange);

// Plain GET; the body of a 2xx response, empty otherwise.
QByteArray http_get(const QString& url);
