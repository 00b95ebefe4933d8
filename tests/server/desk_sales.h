#pragma once
// Many front desks selling at once: each desk's card issues (cash takings on one day line, and the
// welcome message that spends the store's message count) sent down its own connection at once, and
// the sums they must leave behind.
#include "data/global_objects.h"
#include "protocol/command_catalogue.h"
#include "protocol/wire_codec.h"
#include "support/test_server.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

inline const QString kSaleDate = QStringLiteral("2026年1月2日");
constexpr int kSaleAmount = 10;

// One card issue's cash takings and its welcome message, as two requests so that neither one's row
// lock orders the other.
inline QList<WireValues> sale_packets(int desk, int sale) {
    const StoreSession& session = program_session();
    const QString a = session.account, s = session.store;
    const QString id = QStringLiteral("%1-%2-").arg(desk).arg(sale);
    const QString text = QString::fromLatin1(QStringLiteral("欢迎光临").toUtf8().toPercentEncoding());
    return {make_request_packet(build_request_text(command::card_issue_takings_cash,
                                                   {a, s, QString::number(kSaleAmount), a, s, kSaleDate}),
                                session.token, (id + u'd').toLatin1()),
            make_request_packet(build_request_text(command::send_message, {a, s, text, QStringLiteral("13800000000"), a, s}),
                                session.token, (id + u'm').toLatin1())};
}

// A desk's requests for one of its sales.
using DeskPackets = std::function<QList<WireValues>(int desk, int sale)>;

// Every desk sends all its requests at once on its own connection (desk d to ports[d % ports.size()]);
// the number of OK replies, -1 when a desk cannot connect. `refusals` gets the other replies' reasons.
inline int run_desks(const QList<quint16>& ports, int desks, int sales_per_desk,
                     const DeskPackets& packets = sale_packets, QStringList* refusals = nullptr) {
    const int requests_per_desk = int(packets(0, 0).size()) * sales_per_desk;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int desk = 0; desk < desks; ++desk) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), ports[desk % ports.size()]);
        if (!socket->waitForConnected(5000))
            return -1;
        for (int sale = 0; sale < sales_per_desk; ++sale)
            for (const WireValues& packet : packets(desk, sale))
                socket->write(frame_payload(encode_values(packet)));
        sockets.push_back(std::move(socket));
    }
    std::vector<FrameReader> readers(desks);
    std::vector<int> replies(desks, 0);
    int ok = 0, answered = 0;
    const QDeadlineTimer deadline(60000);
    while (answered < desks * requests_per_desk && !deadline.hasExpired()) {
        for (int desk = 0; desk < desks; ++desk) {
            QTcpSocket& socket = *sockets[desk];
            socket.waitForBytesWritten(0);
            if (replies[desk] == requests_per_desk || !socket.waitForReadyRead(20))
                continue;
            readers[desk].append(socket.readAll());
            while (const auto payload = readers[desk].next()) {
                const auto reply = decode_values(*payload);
                const bool applied = reply && reply->value(0).as_text() == reply::kOk;
                ok += applied;
                if (!applied && refusals)
                    *refusals << (reply ? reply->value(1).as_text() : QString());
                ++replies[desk];
                ++answered;
            }
        }
    }
    return ok;
}

// The day line's date, new members, cash count and cash sum; the message count left; the messages
// queued: as one text, to be compared with expected_sales().
inline QString sale_sums(const TestServer& server) {
    const auto day = server.rows(QStringLiteral("账目数据"), {QStringLiteral("日期"), QStringLiteral("新增会员"),
                                                          QStringLiteral("现金笔数"), QStringLiteral("现金金额")});
    const auto quota = server.rows(QStringLiteral("门店短信"), {QStringLiteral("短信条数")});
    const auto outbox = server.rows(QStringLiteral("短信发件箱"), {QStringLiteral("条数")});
    QStringList parts;
    for (const QStringList& row : day)
        parts << row.join(u' ');
    for (const QStringList& row : quota)
        parts << row.join(u' ');
    parts << QString::number(outbox.size());
    return parts.join(QStringLiteral(" | "));
}

inline QString expected_sales(int sales, int quota_before) {
    return QStringLiteral("%1 %2 %2 %3 | %4 | %2")
        .arg(kSaleDate)
        .arg(sales)
        .arg(sales * kSaleAmount)
        .arg(quota_before - sales);
}
