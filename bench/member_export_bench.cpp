// The member export on qelmar-server (SQLite) over loopback: 100,000 members fetched in 1,000 pages of
// member_export_page and written to a workbook of text cells.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/member_export_store.h"
#include "platform/spreadsheet.h"

#include "bench_store.h"

#include "support/test_server.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Fetches the whole member list page by page through a callback, then writes the collected rows to
// one workbook, and times both steps as one pass. The store is seeded first; the run callback then
// sets workbook_path, which the benchmark reads as a global because its only parameter is the
// state.
constexpr int kMembers = 100000;
QString workbook_path;

void BM_ExportOfHundredThousandMembers(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew in each pass, so the count below covers one export and not the sum of several.
        QList<QStringList> rows;
        const auto listed = member_exports::list_members(program_session(),
                                                         [&rows](const QList<QStringList>& page) { rows += page; });
        if (!listed || rows.size() != kMembers) {
            state.SkipWithError("members missing");
            break;
        }
        if (!write_spreadsheet(workbook_path, member_exports::header(), rows))
            state.SkipWithError("workbook not written");
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}

BENCHMARK(BM_ExportOfHundredThousandMembers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Member 54321 gets card 00054321 and mobile 13800054321. The values must stand in the order of
// the field names given to insert_rows.
bool seed(const TestServer& server) {
    QList<QStringList> members;
    for (int i = 0; i < kMembers; ++i)
        members << QStringList{QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("会员%1").arg(i),
                               QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("100"),
                               QStringLiteral("acct1"), QStringLiteral("总店")};
    return server.insert_rows(QStringLiteral("会员资料表"), {"卡号", "客户姓名", "客户手机号", "卡片余额", "授权账号", "授权门店"},
                              members);
}
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        // Must outlive run_benchmarks: the folder and the workbook in it are removed when this
        // goes out of scope.
        const QTemporaryDir folder;
        workbook_path = folder.filePath(QStringLiteral("会员信息.xlsx"));
        return run_benchmarks(argc, argv);
    });
}
