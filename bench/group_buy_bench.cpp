// One day of a store holding 200,000 group-buy codes of a year, on qelmar-server (SQLite) over
// loopback: the day asked (102), listed and summed per platform by the details window.
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "groupbuy/group_buy_details_window.h"

#include "support/test_server.h"

#include <QApplication>
#include <QDateEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kCodes = 200000;
constexpr int kDays = 365;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(200);
const QStringList kPlatforms{"美团", "大众点评", "百度糯米"};

GroupBuyDetailsWindow* window = nullptr;

bool seed_server(const TestServer& server) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-server"));
    db.setDatabaseName(server.environment().value(QStringLiteral("QELMAR_SERVER_DATABASE")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open() || !db.transaction())
        return false;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral(
            "INSERT INTO \"团购明细表\" (时间, 团购码, 金额, 类型, 授权账号, 授权门店) VALUES (?, ?, ?, ?, ?, ?)")))
        return false;
    for (int number = 0; number < kCodes; ++number) {
        const QDate day = kFirstDay.addDays(number % kDays);
        query.addBindValue(time_text(QDateTime(day, QTime(10, 0).addSecs(number % 3600))));
        query.addBindValue(QStringLiteral("Q%1").arg(number));
        query.addBindValue(QString::number(number % 200));
        query.addBindValue(kPlatforms[number % 3]);
        query.addBindValue(QStringLiteral("acct1"));
        query.addBindValue(QStringLiteral("总店"));
        if (!query.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return db.commit();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QELMAR_TEST_PG_PORT"); // the figures are SQLite's
    QApplication application(argc, argv);
    TestServer server;
    if (!server.start() || !log_in_test_store(server) || !ensure_data_folders() || !define_local_tables()
        || !seed_server(server)) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }
    GroupBuyDetailsWindow details(program_session());
    details.day_picker()->setDate(kBenchDay);
    window = &details;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
