#include "core/http_client.h"

#include "core/gbk_text.h"
#include "core/settings.h"
#include "core/text_helpers.h"

#include <QStringList>
#include <QUrl>
#include <QtDebug>

#include <curl/curl.h>

#include <memory>

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString set_cookie = QStringLiteral("Set-Cookie");

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

bool is_secure(const QString& url) {
    return url.left(5).toLower() == QStringLiteral("https");
}

QString user_agent(const QString& headers) {
    const QString marker = QStringLiteral("User-Agent:");
    const qsizetype at = headers.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QStringLiteral("Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
    const QString agent = quote_text(headers, marker, crlf, 1, true).trimmed();
    return agent.isEmpty() ? headers.mid(at + marker.size()).trimmed() : agent;
}

QString completed_headers(QString headers, const QString& cookies) {
    if (headers.isEmpty())
        headers = QStringLiteral("Accept: */*");
    else if (!headers.contains(QStringLiteral("Accept:")))
        headers += crlf + QStringLiteral("Accept: */*");
    if (!headers.contains(QStringLiteral("Accept-Language:")))
        headers += crlf + QStringLiteral("Accept-Language: zh-cn");
    if (!headers.contains(QStringLiteral("Content-Type:")))
        headers += crlf + QStringLiteral("Content-Type: application/x-www-form-urlencoded");
    if (!cookies.isEmpty())
        headers += crlf + QStringLiteral("Cookie: ") + cookies;
    return headers;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool is_letter_or_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The path's GBK bytes, percent-encoded where a URL cannot hold them raw; an escape the address
// already holds ("%D5") goes out as it is, not encoded a second time.
QByteArray encoded_path(const QString& path) {
    const QByteArray bytes = to_gbk(path);
    const QByteArray kept = QByteArrayLiteral("!#$&'()*+,/:;=?@[]~-._");
    QByteArray encoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool escape = c == '%' && i + 2 < bytes.size() && is_hex_digit(bytes[i + 1]) && is_hex_digit(bytes[i + 2]);
        if (is_letter_or_digit(c) || kept.contains(c) || escape)
            encoded += c;
        else
            encoded += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
    }
    return encoded;
}

// Host, port and object path after an optional "http://" or "https://"; the secure flag gives the
// default port.
QByteArray request_url(const QString& url) {
    const bool secure = is_secure(url);
    QString rest = url;
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("https://")})
        if (rest.startsWith(scheme, Qt::CaseInsensitive)) {
            rest = rest.mid(scheme.size());
            break;
        }
    const qsizetype slash = rest.indexOf(u'/');
    QString host = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    int port = secure ? 443 : 80;
    const qsizetype colon = host.indexOf(u':', host.startsWith(u'[') ? host.indexOf(u']') : 0);
    if (colon >= 0) {
        bool ok = false;
        const int given = host.mid(colon + 1).toInt(&ok);
        if (ok && given > 0 && given < 65536)
            port = given;
        host = host.left(colon);
    }
    return (secure ? QByteArray("https://") : QByteArray("http://")) + QUrl::toPercentEncoding(host, "[]:") +
           ':' + QByteArray::number(port) + encoded_path(path);
}

QString received_cookie_text(const QString& response_headers) {
    QStringList pieces;
    for (const QString& line : response_headers.split(crlf)) {
        if (!line.contains(set_cookie))
            continue;
        pieces << (line.contains(u';') ? quote_text(line, set_cookie + u':', QStringLiteral(";")).trimmed()
                                       : QString(line).remove(set_cookie + u':').trimmed());
    }
    return pieces.join(QStringLiteral("; "));
}

// A received pair replaces the caller's pair of the same name; "name=deleted" pairs go.
QString merged_cookies(const QString& cookies, const QString& received) {
    QStringList names;
    QStringList pairs;
    for (const QString& text : {cookies, received}) {
        for (const QString& piece : text.split(u';')) {
            const QString pair = piece.trimmed();
            if (pair.isEmpty())
                continue;
            const QString name = pair.section(u'=', 0, 0);
            const qsizetype at = names.indexOf(name);
            if (at >= 0) {
                pairs[at] = pair;
            } else {
                names << name;
                pairs << pair;
            }
        }
    }
    QStringList kept;
    for (const QString& pair : pairs)
        if (pair.mid(pair.indexOf(u'=')) != QStringLiteral("=deleted"))
            kept << pair;
    return kept.join(QStringLiteral("; "));
}

size_t append_bytes(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Each new status line (a redirect followed, an interim 100) starts the headers afresh, so the text
// holds the last response's headers only.
size_t append_header(char* data, size_t size, size_t count, void* target) {
    auto* headers = static_cast<QByteArray*>(target);
    const QByteArrayView line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/"))
        headers->clear();
    headers->append(line);
    return size * count;
}

// The agent goes out as libcurl's own User-Agent line, so the caller's line is left out here.
HeaderList header_list(const QString& headers) {
    curl_slist* list = nullptr;
    for (const QString& line : headers.split(crlf, Qt::SkipEmptyParts))
        if (!line.trimmed().startsWith(QStringLiteral("User-Agent:"), Qt::CaseInsensitive))
            list = curl_slist_append(list, to_gbk(line).constData());
    // WinINet never waited for "100 Continue"; neither do we.
    list = curl_slist_append(list, "Expect:");
    return HeaderList(list, curl_slist_free_all);
}

void set_body(CURL* curl, const HttpExchange& exchange) {
    if (exchange.method == 0) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        return;
    }
    const QByteArray body = exchange.post_bytes.isEmpty() ? to_gbk(exchange.post_text) : exchange.post_bytes;
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.constData());
    if (exchange.method != 1)
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
}
} // namespace

QByteArray http_request(HttpExchange& exchange) {
    exchange.headers = completed_headers(exchange.headers, exchange.cookies);
    exchange.received_cookies.clear();
    exchange.response_headers.clear();
    exchange.status = 0;

    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return {};
    const QByteArray url = request_url(exchange.url);
    const QByteArray agent = to_gbk(user_agent(exchange.headers));
    const QByteArray proxy = exchange.use_proxy ? to_gbk(exchange.proxy) : QByteArray("");
    const HeaderList headers = header_list(exchange.headers);
    QByteArray body;
    QByteArray raw_headers;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, exchange.no_redirect ? 0L : 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(setting_int(QStringLiteral("http/connect_timeout_ms"), 10000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     long(exchange.timeout_ms > 0 ? exchange.timeout_ms
                                                  : setting_int(QStringLiteral("http/timeout_ms"), 30000)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, append_bytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, append_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &raw_headers);
    set_body(c, exchange);

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        qWarning("http request failed: %s", curl_easy_strerror(result));
        return {};
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    exchange.status = int(status);
    exchange.response_headers = from_gbk(raw_headers).replace(set_cookie, set_cookie, Qt::CaseInsensitive);
    exchange.received_cookies = received_cookie_text(exchange.response_headers);
    if (exchange.merge_cookies)
        exchange.cookies = merged_cookies(exchange.cookies, exchange.received_cookies);
    return body;
}

QByteArray http_get(const QString& url) {
    HttpExchange exchange;
    exchange.url = url;
    const QByteArray body = http_request(exchange);
    return exchange.status >= 200 && exchange.status < 300 ? body : QByteArray();
}
