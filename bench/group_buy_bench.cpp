// One day of a store holding 200,000 group-buy codes of a year, on qelmar-server (SQLite) over
// loopback: the day asked (group_buy_day), listed and summed per platform by the details window.
#include "core/date_text.h"
#include "data/global_objects.h"
#include "groupbuy/group_buy_details_window.h"

#include "bench_store.h"
#include "seed_rows.h"

#include "support/test_server.h"

#include <QDateEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kCodes = 200000;
constexpr int kDays = 365;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(200);
const QStringList kPlatforms{"美团", "大众点评", "百度糯米"};

GroupBuyDetailsWindow* window = nullptr;

QVariantList code_row(int number) {
    const QDate day = kFirstDay.addDays(number % kDays);
    return {time_text(QDateTime(day, QTime(10, 0).addSecs(number % 3600))), QStringLiteral("Q%1").arg(number),
            QString::number(number % 200), kPlatforms[number % 3], QStringLiteral("acct1"), QStringLiteral("总店")};
}

bool seed(const TestServer& server) {
    return seed_rows(server_database(server),
                     QStringLiteral("INSERT INTO \"团购明细表\" (时间, 团购码, 金额, 类型, 授权账号, 授权门店) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     kCodes, code_row);
}

void BM_ServerDayOfCodesListedAndSummed(benchmark::State& state) {
    const int expected = kCodes / kDays + (200 < kCodes % kDays ? 1 : 0);
    for (auto _ : state) {
        window->show_day();
        if (window->code_list()->topLevelItemCount() != expected)
            state.SkipWithError("the day does not hold its codes");
    }
}

BENCHMARK(BM_ServerDayOfCodesListedAndSummed)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        GroupBuyDetailsWindow details(program_session());
        details.day_picker()->setDate(kBenchDay);
        window = &details;
        return run_benchmarks(argc, argv);
    });
}
