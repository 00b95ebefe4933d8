// A card's consumption records among 1,000,000 lines of one store over 10,000 cards, beside 100,000
// lines of a second store: the card's 100 lines from qelmar-server (SQLite) over loopback and from the
// local 会员消费明细表, each into the window's list; and the export of 100,000 shown lines.
#include "data/global_objects.h"
#include "reports/consumption_detail_window.h"

#include "bench_store.h"
#include "seed_rows.h"

#include "support/export_answers.h"
#include "support/message_recorder.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kCards = 10000;
constexpr int kLines = 1000000;
constexpr int kOtherStoreLines = 100000;
constexpr int kExportedLines = 100000;
const QString kBenchCard = QStringLiteral("C004711");

QString card_of(int number) { return QStringLiteral("C%1").arg(number % kCards, 6, 10, QLatin1Char('0')); }

// Every line: the ten fields of 会员消费明细表 in order.
QVariantList line(int number, const QString& store) {
    return {card_of(number), QStringLiteral("2024年5月%1日10时00分00秒").arg(1 + number % 28), QStringLiteral("足疗"),
            QString::number(number % 300), QStringLiteral("足疗*3"), QString::number(number % 5000),
            QString::number(number % 30), QStringLiteral("收银%1").arg(number % 7), QStringLiteral("acct1"), store};
}

QVariantList seeded_line(int number) {
    return line(number, number >= kLines ? QStringLiteral("分店") : QStringLiteral("总店"));
}

// The server's table, and straight into the local table file's records (f1… in field order).
bool seed(const TestServer& server) {
    const int count = kLines + kOtherStoreLines;
    return seed_rows(server_database(server),
                     QStringLiteral("INSERT INTO \"会员消费明细表\" (卡号, 时间, 消费项目, 消费金额, 剩余项目, 卡片余额, "
                                    "增加积分, 操作员, 授权账号, 授权门店) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     count, seeded_line)
        && seed_rows(local_table_database(QStringLiteral("会员消费明细表")),
                     QStringLiteral("INSERT INTO records (f1, f2, f3, f4, f5, f6, f7, f8, f9, f10) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     count, seeded_line);
}

ConsumptionDetailWindow* window = nullptr;

void load_card(benchmark::State& state, bool offline) {
    program_session().offline = offline;
    for (auto _ : state) {
        window->load_consumption_records();
        if (window->record_list()->topLevelItemCount() != kLines / kCards)
            state.SkipWithError("the card does not hold its lines");
    }
    program_session().offline = false;
}

void BM_ServerCardLinesIntoTheList(benchmark::State& state) { load_card(state, false); }
void BM_LocalCardLinesIntoTheList(benchmark::State& state) { load_card(state, true); }

void BM_ExportOf100000Lines(benchmark::State& state) {
    ConsumptionDetailWindow big(program_session(), QStringLiteral("无此卡"));
    QList<QTreeWidgetItem*> items;
    for (int number = 0; number < kExportedLines; ++number) {
        QStringList cells;
        for (const QVariant& value : line(number, QStringLiteral("总店")).mid(0, 8))
            cells << value.toString();
        items << new QTreeWidgetItem(cells);
    }
    big.record_list()->addTopLevelItems(items);
    QTemporaryDir folder;
    OpenedFiles opened;
    MessageRecorder recorder;
    for (auto _ : state) {
        const auto answer = answer_save_dialog(folder.filePath(QStringLiteral("消费明细.xlsx")));
        big.export_consumption_details();
    }
    if (opened.paths.size() != qsizetype(state.iterations()) || !recorder.messages.startsWith(QStringLiteral("导出完成！")))
        state.SkipWithError("the export did not write and open its file");
}

BENCHMARK(BM_ServerCardLinesIntoTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocalCardLinesIntoTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportOf100000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        ConsumptionDetailWindow card_window(program_session(), kBenchCard);
        program_session().offline = true;
        card_window.load_consumption_records(); // the local index is made on first use
        program_session().offline = false;
        window = &card_window;
        return run_benchmarks(argc, argv);
    });
}
