#include "bench_store.h"

#include "support/test_server.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

int run_bench(int& argc, char** argv, const std::function<bool(const TestServer&)>& seed,
              const std::function<int(TestServer&)>& run) {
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

int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
