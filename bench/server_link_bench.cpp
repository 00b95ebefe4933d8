// Round trips to a real qelmar-server on loopback, beside a bare loopback exchange of the same bytes.
#include "data/global_objects.h"
#include "data/server_client.h"
#include "data/server_link.h"

#include "support/raw_peer.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <netinet/in.h>

namespace {
TestServer* server = nullptr;

WireValues query_packet() {
    const StoreSession& session = program_session();
    return make_request_packet(request_text(session, command::display_settings), session.token);
}

WireValues write_packet() {
    const StoreSession& session = program_session();
    return make_request_packet(log_line(QStringLiteral("bench")), session.token);
}

// One request over a fresh connection, as the front desk does it.
void round_trip(const WireValues& packet, benchmark::State& state) {
    ServerClient client;
    if (!client.connect(QStringLiteral("127.0.0.1"), 1, server->port())) {
        state.SkipWithError("connect failed");
        return;
    }
    WireValues reply;
    if (!client.send_and_receive(packet, reply) || reply.value(0).as_text() != reply::kOk)
        state.SkipWithError("request failed");
    client.close_connection();
}

void BM_QueryRoundTrip(benchmark::State& state) {
    const WireValues packet = query_packet();
    for (auto _ : state)
        round_trip(packet, state);
}

void BM_WriteRoundTrip(benchmark::State& state) {
    const WireValues packet = write_packet();
    for (auto _ : state)
        round_trip(packet, state);
}

// The same bytes to a peer that answers with a reply of the same size at once.
void BM_BareLoopback(benchmark::State& state) {
    const QByteArray request = frame_payload(encode_values(query_packet()));
    const QByteArray answer = frame_payload(encode_values(make_reply({reply::kOk, {}, {}, {}}, RecordSet().encode())));
    RawPeer peer([&](int fd) {
        QByteArray buffer(request.size(), '\0');
        if (::recv(fd, buffer.data(), buffer.size(), MSG_WAITALL) == buffer.size())
            ::send(fd, answer.constData(), answer.size(), 0);
    }, false, 1 << 30);
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(peer.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::send(fd, request.constData(), request.size(), 0);
        QByteArray buffer(answer.size(), '\0');
        ::recv(fd, buffer.data(), buffer.size(), MSG_WAITALL);
        ::close(fd);
    }
}

void BM_ConcurrentQueries(benchmark::State& state) {
    const WireValues packet = query_packet();
    for (auto _ : state)
        round_trip(packet, state);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QueryRoundTrip)->UseRealTime();
BENCHMARK(BM_WriteRoundTrip)->UseRealTime();
BENCHMARK(BM_BareLoopback)->UseRealTime();
BENCHMARK(BM_ConcurrentQueries)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    TestServer test_server;
    if (!test_server.start() || !log_in_test_store(test_server))
        return 1;
    server = &test_server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
