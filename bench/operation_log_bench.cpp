// One day of a large operation log: 1,000,000 lines of one store over 1,000 days beside 100,000 of a
// second store, on qelmar-server (SQLite) over loopback and in the local 操作日志表; the day loaded,
// sorted and filled into the window's list, and the search over it.
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "reports/operation_log_window.h"

#include "bench_store.h"
#include "goals.h"
#include "seed_rows.h"

#include "support/test_server.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kDays = 1000;
constexpr int kLinesPerDay = 1000;
constexpr int kOtherStoreLines = 100000;
const QDate kFirstDay(2021, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(500);

OperationLogWindow* window = nullptr;

// Every line: time, action, amount, operator, type, account, store, and an empty 提成人员.
QVariantList line(int number, const QString& store) {
    const QDate day = kFirstDay.addDays((number / kLinesPerDay) % kDays);
    const QString when = time_text(QDateTime(day, QTime(0, 0).addSecs((number % kLinesPerDay) * 86)));
    const QString action = number % 10 == 0 ? QStringLiteral("新增员工:员工%1").arg(number)
                                            : QStringLiteral("会员消费:卡%1").arg(number);
    return {when, action, QString::number(number % 500), QStringLiteral("收银%1").arg(number % 7),
            QStringLiteral("会员"), QStringLiteral("acct1"), store, QString("")};
}

QVariantList seeded_line(int number) {
    return line(number, number >= kDays * kLinesPerDay ? QStringLiteral("分店") : QStringLiteral("总店"));
}

// The server's table, and straight into the local table file's records (f1… in field order).
bool seed(const TestServer& server) {
    const int count = kDays * kLinesPerDay + kOtherStoreLines;
    return seed_rows(server_database(server),
                     QStringLiteral("INSERT INTO \"操作日志表\" (时间, 行为, 金额, 操作员, 类型, 授权账号, 授权门店, 提成人员) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     count, seeded_line)
        && seed_rows(local_table_database(QStringLiteral("操作日志表")),
                     QStringLiteral("INSERT INTO records (f1, f2, f3, f4, f5, f6, f7, f8) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     count, seeded_line);
}

void load_day(benchmark::State& state, bool offline) {
    program_session().offline = offline;
    for (auto _ : state) {
        window->load_log_for_day();
        if (window->log_list()->topLevelItemCount() != kLinesPerDay)
            state.SkipWithError("the day does not hold its lines");
    }
    program_session().offline = false;
}

void BM_ServerDayLoadedSortedAndFilled(benchmark::State& state) { load_day(state, false); }
void BM_LocalDayLoadedSortedAndFilled(benchmark::State& state) { load_day(state, true); }

void BM_SearchOverTheDay(benchmark::State& state) {
    window->load_log_for_day();
    window->search_box()->setText(QStringLiteral("新增员工"));
    for (auto _ : state)
        window->search_log();
}

BENCHMARK(BM_ServerDayLoadedSortedAndFilled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocalDayLoadedSortedAndFilled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchOverTheDay)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        OperationLogWindow log_window(program_session());
        log_window.date_box()->setDate(kBenchDay); // loads the day once (the local index is made on first use)
        program_session().offline = true;
        log_window.load_log_for_day();
        program_session().offline = false;
        window = &log_window;
        std::map<std::string, double> real_ms;
        const int failed = run_benchmarks(argc, argv, &real_ms);
        // A day stays flat in a log of 1,000,000 lines.
        regressions(real_ms, {{"BM_ServerDayLoadedSortedAndFilled", 30}});
        return failed;
    });
}
