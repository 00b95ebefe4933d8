// Text messages on qelmar-server (SQLite) over loopback: a mass sending to 100,000 numbers (one
// transaction for the outbox rows and the count) and the paging through 100,000 members' numbers.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "sms/sms_send_store.h"

#include "support/test_server.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kMembers = 100000;
TestServer* server = nullptr;
QStringList numbers;

void BM_MassSendingToHundredThousand(benchmark::State& state) {
    const MassSending sending{QStringLiteral("【小店】周末全场八折退订回复TD"), QStringLiteral("周末全场八折"), numbers,
                              kMembers};
    for (auto _ : state) {
        state.PauseTiming();
        server->add_sms_quota("acct1", "总店", QString::number(kMembers));
        state.ResumeTiming();
        if (!sms::send_mass(program_session(), QStringLiteral("pw123"), sending))
            state.SkipWithError("sending refused");
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_MemberNumbersOfHundredThousand(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = sms::member_mobile_numbers(program_session());
        if (!found || found->numbers.size() != kMembers)
            state.SkipWithError("numbers missing");
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

BENCHMARK(BM_MassSendingToHundredThousand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MemberNumbersOfHundredThousand)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestServer test_server;
    test_server.use_shipped_workers();
    // In the sending hours, whatever the time of the run.
    test_server.set_clock(QStringLiteral("2026-03-02 10:00:00"));
    if (!test_server.start() || !log_in_test_store(test_server))
        return 1;
    program_session().operator_name = QStringLiteral("老板");
    QList<QStringList> members;
    for (int i = 0; i < kMembers; ++i) {
        numbers << QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'));
        members << QStringList{QString::number(i), numbers.last(), QStringLiteral("acct1"), QStringLiteral("总店")};
    }
    if (!test_server.insert_rows(QStringLiteral("会员资料表"), {"卡号", "客户手机号", "授权账号", "授权门店"}, members))
        return 1;
    server = &test_server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
