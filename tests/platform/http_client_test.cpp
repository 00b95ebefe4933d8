/*
 * Sends requests through http_request, http_get and download_picture to a local Python server and
 * compares what was sent with what came back; two byte helpers are checked without it. One server
 * process serves the whole suite and keeps a record of requests, which last_request() fetches from
 * /requests. An HttpExchange carries the request in, and the status, completed headers and cookies
 * out. The reply body of get() lies in a static member, so it has to be read before the next get()
 * overwrites it.
 */
#include "core/byte_buffers.h"
#include "core/http_client.h"
#include "platform/picture_download.h"
#include "support/python_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QELMAR_HTTP_CONNECT_TIMEOUT_MS", "3000");
        qputenv("QELMAR_HTTP_TIMEOUT_MS", "5000");
        // The pointer is stored before start() is checked, so TearDownTestSuite still deletes the
        // server when the start fails.
        server = new PythonServer;
        ASSERT_TRUE(server->start(QStringLiteral("recording_http_server.py")));
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // The returned exchange is the one http_request filled in, so its headers are the completed
    // ones and not just those passed. Only this helper sets body; last_request() leaves it alone.
    static HttpExchange get(const QString& path, const QString& headers = {}) {
        HttpExchange exchange;
        exchange.url = server->url(path);
        exchange.headers = headers;
        body = http_request(exchange);
        return exchange;
    }

    // The line and headers of the last request the server saw, one entry per line.
    static QStringList last_request() {
        const QString all = QString::fromLatin1(http_get(server->url(QStringLiteral("/requests"))));
        // A blank line ends each request head. Skipping empty parts drops the piece behind the
        // last one, which last() would otherwise return. With nothing recorded the list is empty,
        // and value(0) on it gives an empty string.
        QStringList heads = all.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
        return heads.isEmpty() ? QStringList() : heads.last().split(QStringLiteral("\r\n"));
    }

    static QStringList headers_except_host_and_agent(const QStringList& request) {
        QStringList rest;
        // mid(1) leaves out the request line. Host changes with the server's address, and the
        // agent has its own checks, so neither belongs in an exact comparison.
        for (const QString& line : request.mid(1))
            if (!line.startsWith(QStringLiteral("Host:")) && !line.startsWith(QStringLiteral("User-Agent:")))
                rest << line;
        return rest;
    }

    static inline PythonServer* server = nullptr;
    static inline QByteArray body;
};

TEST_F(HttpClientTest, GetWithEmptyHeadersSendsExactlyTheThreeCompletedHeaders) {
    const HttpExchange exchange = get(QStringLiteral("/cookies"));
    EXPECT_EQ(body, "cookies set");
    EXPECT_EQ(exchange.status, 200);
    EXPECT_EQ(exchange.headers, QStringLiteral("Accept: */*\r\nAccept-Language: zh-cn\r\n"
                                               "Content-Type: application/x-www-form-urlencoded"));
    const QStringList request = last_request();
    ASSERT_FALSE(request.isEmpty());
    EXPECT_EQ(request.first(), QStringLiteral("GET /cookies HTTP/1.1"));
    EXPECT_TRUE(request.contains(QStringLiteral("User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)")));
    // Comparing whole lists fixes the order as well, and fails on any further header the client
    // library might add by itself.
    EXPECT_EQ(headers_except_host_and_agent(request),
              (QStringList{QStringLiteral("Accept: */*"), QStringLiteral("Accept-Language: zh-cn"),
                           QStringLiteral("Content-Type: application/x-www-form-urlencoded")}));
}

TEST_F(HttpClientTest, ThePathGoesOutAsGbkBytesAndItsOwnEscapesUnchanged) {
    // 店 is B5 EA in GBK, so it goes out as %B5%EA, and the space as %20. A percent sign with two
    // hex digits behind it is kept, even in lower case (%cb). Any other percent sign is escaped
    // itself: "100%&" becomes "100%25&", "%G1" becomes "%25G1", and "%4" becomes "%254".
    const QList<std::pair<QString, QString>> cases{
        {"/店?a=1&b=x y", "GET /%B5%EA?a=1&b=x%20y HTTP/1.1"},
        {"/p?id=%D5%cb%26", "GET /p?id=%D5%cb%26 HTTP/1.1"},
        {"/p?v=100%&w=%G1&z=%4", "GET /p?v=100%25&w=%25G1&z=%254 HTTP/1.1"},
    };
    for (const auto& [path, line] : cases) {
        (void)get(path);
        EXPECT_EQ(last_request().value(0), line);
    }
}

TEST_F(HttpClientTest, OwnAcceptAndUserAgentAreKept) {
    get(QStringLiteral("/cookies"), QStringLiteral("user-agent:  QelmarTest/1.0 \r\nAccept: text/html"));
    const QStringList request = last_request();
    EXPECT_EQ(request.filter(QStringLiteral("Accept:")), QStringList{QStringLiteral("Accept: text/html")});
    // The header was given in lower case, so the filter ignores case; a default agent sent beside
    // the caller's own would make the count 2.
    EXPECT_EQ(request.filter(QStringLiteral("-Agent:"), Qt::CaseInsensitive).size(), 1);
    // The name arrives in its usual spelling and the value without the spaces around it.
    EXPECT_TRUE(request.contains(QStringLiteral("User-Agent: QelmarTest/1.0")))
        << request.join(u'|').toStdString();
}

TEST_F(HttpClientTest, CookiesAreSentReceivedAndMergedWithDeletedOnesDropped) {
    HttpExchange exchange;
    exchange.url = server->url(QStringLiteral("/cookies"));
    exchange.cookies = QStringLiteral("sid=old; keep=1; old=x");
    exchange.merge_cookies = true;
    http_request(exchange);
    EXPECT_TRUE(last_request().contains(QStringLiteral("Cookie: sid=old; keep=1; old=x")));
    EXPECT_TRUE(exchange.headers.endsWith(QStringLiteral("\r\nCookie: sid=old; keep=1; old=x")));
    EXPECT_TRUE(exchange.response_headers.startsWith(QStringLiteral("HTTP/1.1 200")));
    EXPECT_EQ(exchange.response_headers.count(QStringLiteral("Set-Cookie: ")), 3);
    // The received list keeps the deletion mark old=deleted; only the merge acts on it.
    EXPECT_EQ(exchange.received_cookies, QStringLiteral("sid=abc123; theme=dark; old=deleted"));
    // Merging replaces sid in its place, leaves keep untouched, adds theme at the end and drops
    // old, because its new value is "deleted".
    EXPECT_EQ(exchange.cookies, QStringLiteral("sid=abc123; keep=1; theme=dark"));
}

TEST_F(HttpClientTest, CookiesStayAsTheyWereWithoutMerge) {
    HttpExchange exchange;
    exchange.url = server->url(QStringLiteral("/cookies"));
    exchange.cookies = QStringLiteral("sid=old");
    http_request(exchange);
    EXPECT_EQ(exchange.received_cookies, QStringLiteral("sid=abc123; theme=dark; old=deleted"));
    EXPECT_EQ(exchange.cookies, QStringLiteral("sid=old"));
}

TEST_F(HttpClientTest, RedirectIsNotFollowedWithNoRedirect) {
    HttpExchange exchange;
    exchange.url = server->url(QStringLiteral("/redirect"));
    exchange.no_redirect = true;
    // The body is that of the 302 reply itself, and the last request below is still /redirect, so
    // no second request went out.
    EXPECT_EQ(http_request(exchange), "moved");
    EXPECT_EQ(exchange.status, 302);
    EXPECT_TRUE(exchange.response_headers.contains(QStringLiteral("Location: /picture.png")));
    EXPECT_EQ(last_request().value(0), QStringLiteral("GET /redirect HTTP/1.1"));
}

TEST_F(HttpClientTest, RedirectIsFollowedOtherwise) {
    const HttpExchange exchange = get(QStringLiteral("/redirect"));
    EXPECT_EQ(exchange.status, 200);
    EXPECT_TRUE(exchange.response_headers.startsWith(QStringLiteral("HTTP/1.1 200")));
    // The hex escape ends before P, which is no hex digit, so the first byte is 0x89 as in a PNG
    // signature.
    EXPECT_TRUE(body.startsWith("\x89PNG"));
    EXPECT_EQ(last_request().value(0), QStringLiteral("GET /picture.png HTTP/1.1"));
}

TEST_F(HttpClientTest, PostSendsTheBytesOrTheText) {
    HttpExchange exchange;
    exchange.url = server->url(QStringLiteral("/echo"));
    exchange.method = 1;
    exchange.post_text = QStringLiteral("a=会员");
    // The text is posted as GBK: 会员 is BB E1 D4 B1.
    EXPECT_EQ(http_request(exchange), QByteArray("a=\xbb\xe1\xd4\xb1"));
    EXPECT_EQ(last_request().value(0), QStringLiteral("POST /echo HTTP/1.1"));
    // The length is given because the zero byte would end the literal early: 3 + 1 + 5 = 9.
    // post_text is still set from the first request, so this also shows that the bytes win over
    // the text.
    exchange.post_bytes = QByteArray("raw\0bytes", 9);
    EXPECT_EQ(http_request(exchange), exchange.post_bytes);
}

TEST_F(HttpClientTest, GetGivesNothingOnErrorStatusOrNoServer) {
    EXPECT_TRUE(http_get(server->url(QStringLiteral("/missing"))).isEmpty());
    // /garbage answers with a body that is not a picture; the picture test below relies on that.
    EXPECT_FALSE(http_get(server->url(QStringLiteral("/garbage"))).isEmpty());
    HttpExchange refused;
    refused.url = QStringLiteral("http://127.0.0.1:1/");
    EXPECT_TRUE(http_request(refused).isEmpty());
    // Without any HTTP reply the status stays 0.
    EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpClientTest, PictureReplacesTheFileOnlyWhenAPictureCame) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("会员照片/acct1logo.jpg"));
    // The subfolder does not exist yet, so the download has to create it.
    ASSERT_TRUE(download_picture(server->url(QStringLiteral("/picture.png")), path));
    EXPECT_EQ(QImage(path).size(), QSize(2, 2));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("previous");
    file.close();
    // One source gives no body and the other a body that is no picture; in both cases the old file
    // must keep its bytes.
    for (const QString& source : {QStringLiteral("/missing"), QStringLiteral("/garbage")}) {
        EXPECT_FALSE(download_picture(server->url(source), path)) << source.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "previous") << source.toStdString();
        file.close();
    }
    // A single entry means that the failed downloads left no partial or temporary file beside the
    // picture.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("会员照片"))).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(download_picture(server->url(QStringLiteral("/picture.png")), path));
    EXPECT_FALSE(QImage(path).isNull());
}

struct Base64Case {
    QByteArray input;
    QString text;
};

TEST(Base64, EncodesWithPadding) {
    // One byte left over gives two padding signs, two bytes give one, three give none. The last
    // case is 3 + 1 bytes and needs the slash from the end of the alphabet.
    const Base64Case cases[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"\xff\xfe\xfd\xfc", "//79/A=="},
    };
    for (const Base64Case& c : cases)
        EXPECT_EQ(base64_encode(c.input), c.text) << c.input.toHex().toStdString();
}

TEST(ByteBuffers, JoinKeepsOrderAndEmptyStaysEmpty) {
    // Lengths are explicit because of the zero byte, which must survive the join: 2 + 2 = 4 bytes.
    EXPECT_EQ(join_byte_buffers("ab", QByteArray("\0c", 2)), QByteArray("ab\0c", 4));
    EXPECT_TRUE(join_byte_buffers({}, {}).isEmpty());
}
} // namespace
