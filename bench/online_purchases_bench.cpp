// On qelmar-server (SQLite) over loopback: one day of a store's Alipay/WeChat lines (payment_details) among
// 1,000,000 over three years, and the list of 10,000 online purchases (online_purchases).
#include "core/date_text.h"
#include "data/global_objects.h"
#include "groupbuy/online_purchase_store.h"
#include "groupbuy/payment_details_store.h"

#include "bench_store.h"
#include "seed_rows.h"

#include "support/test_server.h"

#include <benchmark/benchmark.h>

namespace {
// Seeds two tables straight in the server's database, then times two reads through the program
// session: one day's payment lines and the full list of online purchases. Rows are dealt out to
// the days by remainder, so the count for the bench day can be worked out beforehand, and every
// pass is checked against the expected size.
constexpr int kLines = 1000000;
constexpr int kDays = 3 * 365;
constexpr int kPurchases = 10000;
const QDate kFirstDay(2024, 1, 1);
// Comes to 2025-05-15. It is computed from kFirstDay at start-up, so kFirstDay must stay above it:
// globals of one source file are initialised in order.
const QDate kBenchDay = kFirstDay.addDays(500);

bool seed_server(const TestServer& server) {
    const auto detail = [](int number) {
        const QDate day = kFirstDay.addDays(number % kDays);
        return QVariantList{time_text(QDateTime(day, QTime(9, 0).addSecs(number % 36000))), QString::number(number % 300),
                            number % 2 ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付"),
                            QStringLiteral("acct1"), QStringLiteral("总店")};
    };
    // Every third purchase, from 0 on, is marked 是, 3,334 of the 10,000. The benchmark expects
    // marked and unmarked ones in the list.
    const auto purchase = [](int number) {
        const QDateTime bought(kFirstDay.addDays(number % kDays), QTime(10, 0).addSecs(number % 3600));
        return QVariantList{bought.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("按摩"),
                            QStringLiteral("88"), QStringLiteral("C%1").arg(number), QStringLiteral("李四 %1").arg(number),
                            number % 3 ? QStringLiteral("否") : QStringLiteral("是"), QStringLiteral("acct1"),
                            QStringLiteral("总店")};
    };
    const QSqlDatabase db = server_database(server);
    return seed_rows(db,
                     QStringLiteral("INSERT INTO \"支付宝微信明细表\" (时间, 金额, 类型, 授权账号, 授权门店) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     kLines, detail)
           && seed_rows(db,
                        QStringLiteral("INSERT INTO \"在线购买表\" (购买日期, 购买项目, 项目价格, 卡号, 购买人预留信息, "
                                       "是否验证, 授权账号, 授权门店) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        kPurchases, purchase);
}

void BM_ServerDayOfPaymentLines(benchmark::State& state) {
    // 1,000,000 / 1095 gives 913 lines for each day and 265 left over, which go to days 0 to 264.
    // Day 500 gets none of those, so 913 are expected. The 500 must match the offset in kBenchDay.
    const int expected = kLines / kDays + (500 < kLines % kDays ? 1 : 0);
    for (auto _ : state) {
        const auto lines = payment_details::lines(program_session(), kBenchDay, PaymentChannel::both);
        if (!lines || lines->size() != expected)
            state.SkipWithError("the day does not hold its lines");
    }
}

void BM_ServerOnlinePurchases(benchmark::State& state) {
    for (auto _ : state) {
        const auto purchases = online_purchases::list(program_session());
        if (!purchases || purchases->size() != kPurchases)
            state.SkipWithError("the purchases are not all listed");
    }
}

BENCHMARK(BM_ServerDayOfPaymentLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerOnlinePurchases)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed_server, [&](TestServer&) { return run_benchmarks(argc, argv); });
}
