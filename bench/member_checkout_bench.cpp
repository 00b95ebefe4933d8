// The member checkout in a store of 100,000 members on qelmar-server (SQLite) over loopback: the card read
// (checkout_card) and one member sale written whole (checkout_debit under the card's row lock, the day line,
// member_sale_takings, member_consumption, member_consumption_copy, the log and the card read back), each on
// a card picked across the store.
#include "checkout/member_checkout_store.h"
#include "core/date_text.h"
#include "data/global_objects.h"
#include "sales/member_card_store.h"

#include "bench_store.h"

#include "support/test_server.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kMembers = 100000;
const QStringList kFields{"卡号", "客户姓名", "卡类型", "卡片余额", "积分", "场内折扣", "到期日期",
                          "包含项目", "状态", "授权账号", "授权门店"};

QString card_number(int number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

// The cards in an order that jumps across the store.
QString card_of_iteration(qint64 iteration) { return card_number(int((iteration * 7919) % kMembers)); }

bool seed(const TestServer& server) {
    QList<QStringList> rows;
    rows.reserve(kMembers);
    const QString expiry = date_text(QDate::currentDate().addYears(1));
    for (int number = 0; number < kMembers; ++number)
        rows << QStringList{card_number(number), QStringLiteral("会员%1").arg(number), QStringLiteral("储值卡"),
                            QStringLiteral("1000000"), QStringLiteral("0"), QStringLiteral("9"), expiry,
                            QStringLiteral("洗浴:100000&丨"), QStringLiteral("正常"), QStringLiteral("acct1"),
                            QStringLiteral("总店")};
    return server.insert_rows(QStringLiteral("会员资料表"), kFields, rows);
}

void BM_ReadCard(benchmark::State& state) {
    qint64 iteration = 0;
    for (auto _ : state) {
        const auto card = member_cards::load(program_session(), card_of_iteration(iteration++));
        if (!card || !*card)
            state.SkipWithError("card not read");
    }
}

void BM_OneMemberSale(benchmark::State& state) {
    qint64 iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto card = member_cards::load(program_session(), card_of_iteration(iteration++));
        state.ResumeTiming();
        if (!card || !*card) {
            state.SkipWithError("card not read");
            break;
        }
        // One use of the included item and 45 from the balance.
        const MemberSale sale{**card,
                              {{QStringLiteral("洗浴"), 100000, 1}},
                              {{QStringLiteral("洗浴"), QStringLiteral("1"), QStringLiteral("0")},
                               {QStringLiteral("按摩"), QStringLiteral("1"), QStringLiteral("45")}},
                              QStringLiteral("45"),
                              QStringLiteral("0"),
                              QStringLiteral("45"),
                              QString(),
                              false};
        if (!member_checkouts::record(program_session(), sale)) {
            state.SkipWithError("sale refused");
            break;
        }
    }
}

BENCHMARK(BM_ReadCard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneMemberSale)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) { return run_benchmarks(argc, argv); });
}
