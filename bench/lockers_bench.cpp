// Lockers and merchant settlement on qelmar-server (SQLite) over loopback: creating 1,000 lockers
// (create_lockers), the locker window loading a grid and a long-term list of 1,000, and the settlement window
// opening on 200 merchants (settlement_merchants, then merchant_day_amounts for each).
#include "core/date_text.h"
#include "data/global_objects.h"
#include "lockers/locker_store.h"
#include "lockers/locker_window.h"
#include "staff/settlement_payment_window.h"

#include "bench_store.h"

#include "support/test_server.h"

#include <QListWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kLockers = 1000;
constexpr int kMerchants = 200;
TestServer* server = nullptr;

bool approve() { return static_cast<bool>(approve_manager(QStringLiteral("pw123"))); }

void BM_CreateThousandLockers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        server->clear_table(QStringLiteral("储物柜管理表"));
        const bool approved = approve();
        state.ResumeTiming();
        if (!approved || !lockers::create(program_session(), kLockers))
            state.SkipWithError("creation refused");
    }
    state.SetItemsProcessed(state.iterations() * kLockers);
}

void BM_LockerWindowLoadsGridAndListOfThousand(benchmark::State& state) {
    LockerWindow window(program_session());
    for (auto _ : state) {
        window.reload();
        if (window.grid()->count() != kLockers || window.long_term_list()->topLevelItemCount() != kLockers)
            state.SkipWithError("lockers missing");
    }
}

void BM_SettlementWindowOpensOnTwoHundredMerchants(benchmark::State& state) {
    for (auto _ : state) {
        const SettlementPaymentWindow window(program_session()); // it loads as it opens
        if (window.merchant_list()->topLevelItemCount() != kMerchants)
            state.SkipWithError("merchants missing");
    }
}

BENCHMARK(BM_CreateThousandLockers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LockerWindowLoadsGridAndListOfThousand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettlementWindowOpensOnTwoHundredMerchants)->Unit(benchmark::kMillisecond)->UseRealTime();

bool seed_merchants(const TestServer& test_server) {
    QList<QStringList> rows;
    for (int merchant = 0; merchant < kMerchants; ++merchant)
        for (int ticket = 0; ticket < 5; ++ticket)
            rows << QStringList{date_text(QDate::currentDate()), QStringLiteral("商家%1").arg(merchant),
                                QStringLiteral("T%1-%2").arg(merchant).arg(ticket), QStringLiteral("20"),
                                QStringLiteral("现金"), QStringLiteral("acct1"), QStringLiteral("总店")};
    return test_server.insert_rows(QStringLiteral("商家信息表"), {"日期", "商家名称", "票据号", "金额", "收银方式", "授权账号", "授权门店"},
                                   rows);
}
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed_merchants, [&](TestServer& test_server) {
        server = &test_server;
        return run_benchmarks(argc, argv);
    });
}
