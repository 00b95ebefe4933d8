/*
 * Sets up a seeded store server, runs the registered benchmarks and collects their times.
 * run_bench owns the application and the server and lends the server to `run`, which calls
 * run_benchmarks. Whatever `run` opens must be closed before it returns, since both owners end
 * right after.
 */
#include "bench_store.h"

#include "support/test_server.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

int run_bench(int& argc, char** argv, const std::function<bool(const TestServer&)>& seed,
              const std::function<int(TestServer&)>& run) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the lines in order with stderr's when make bench keeps both
    // Both variables must be settled before the objects below are constructed: QApplication picks
    // its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QELMAR_TEST_PG_PORT");
    QApplication application(argc, argv);
    TestServer server;
    server.use_shipped_workers();
    if (!open_test_store(server) || !seed(server)) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }
    return run(server);
}

namespace {
// The console's table; each run's real time kept by its function's name, and whether one failed.
class TimedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            failed = failed || run.error_occurred;
            // Converts from the run's own unit: 250 µs gives 250 / 1000000 × 1000 = 0.25 ms. A
            // later run of the same function overwrites the earlier one.
            if (!run.error_occurred)
                real_ms[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000;
        }
    }
    std::map<std::string, double> real_ms;
    bool failed = false;
};
} // namespace

int run_benchmarks(int argc, char** argv, std::map<std::string, double>* real_ms) {
    benchmark::Initialize(&argc, argv);
    TimedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (real_ms)
        *real_ms = reporter.real_ms;
    if (reporter.failed)
        std::fprintf(stderr, "a benchmark stopped with an error (its line above says why)\n");
    return reporter.failed ? 1 : 0;
}
