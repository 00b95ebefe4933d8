#pragma once
// The bench's own client: plain blocking loopback sockets, so that the figures of the server hold no
// client cost. Every reply must be OK; a failed exchange is counted, never measured.
#include <QByteArray>
#include <vector>

// A request frame whose request id (its last 16 bytes) is replaced by a new one at every request,
// as the front desk gives every write; `fresh_ids` false sends the frame as it is.
struct RequestFrame {
    QByteArray bytes;
    bool fresh_ids = false;
};

struct Latencies {
    std::vector<double> micros;
    int failures = 0;
};

// The whole reply frame of one request on a fresh connection; empty when the link fails.
QByteArray reply_frame(quint16 port, const QByteArray& frame);
// `count` round trips one after another, each on a fresh connection.
Latencies fresh_round_trips(quint16 port, const RequestFrame& frame, int count);
// Requests answered per second by `clients` clients at once, each on its own kept connection with one
// request out at a time, counted for `seconds` after a short warm-up. Like pgbench -j, a thread per
// core serves its share of the clients.
double kept_throughput(quint16 port, const RequestFrame& frame, int clients, double seconds, int* failures);
// `clients` clients at once, each making round trips on fresh connections for `seconds`, each from a
// loopback address of its own as the desks of a shop.
Latencies fresh_load(quint16 port, const RequestFrame& frame, int clients, double seconds);
