// Ten stores of 10,000 goods each (100 categories) on qelmar-server (SQLite) over loopback: the goods
// queries of one store at the server, and at the front desk the checkout's loading (list and tree)
// and a scan in the loaded list.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "goods/goods_cart.h"
#include "goods/supermarket_checkout_window.h"
#include "protocol/command_catalogue.h"

#include "bench_store.h"
#include "seed_rows.h"

#include "support/test_server.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kStores = 10;
constexpr int kGoods = 10000;
constexpr int kCategories = 100;

QString store_name(int store) { return store == 0 ? QStringLiteral("总店") : QStringLiteral("分店%1").arg(store); }
QString bar_code(int store, int goods) { return QStringLiteral("69%1%2").arg(store, 2, 10, QChar(u'0')).arg(goods, 8, 10, QChar(u'0')); }

// Half the goods are sold by scanner, half are found through one of the categories.
QVariantList goods_row(int number) {
    const int store = number / kGoods;
    const int goods = number % kGoods;
    const bool scanned = goods % 2 == 0;
    return {scanned ? QStringLiteral("有条码商品") : QStringLiteral("无条码商品"),
            scanned ? QStringLiteral("") : QStringLiteral("类目%1").arg(goods / 2 % kCategories),
            scanned ? bar_code(store, goods) : QStringLiteral(""),
            QStringLiteral("商品%1").arg(goods),
            QString::number(goods % 50 + 1),
            QStringLiteral("100"),
            QStringLiteral("acct1"),
            store_name(store)};
}

bool seed(const TestServer& server) {
    return seed_rows(server_database(server),
                     QStringLiteral("INSERT INTO \"商品管理表\" (分类, 类目, 条码, 位置, 商品名称, 商品单价, 商品库存, "
                                    "商品备注, 保质期, 授权账号, 授权门店) VALUES (?, ?, ?, '', ?, ?, ?, '', '', ?, ?)"),
                     kStores * kGoods, goods_row);
}

void query_rows(benchmark::State& state, int command, const NamedFields& fields, int expected) {
    for (auto _ : state) {
        const auto reply = request_record_set(program_session(), command, fields);
        if (!reply || reply->record_count() != expected)
            state.SkipWithError("the reply does not hold the store's rows");
    }
}

void BM_ServerGoodsList(benchmark::State& state) { query_rows(state, command::goods_list, {}, kGoods); }
void BM_ServerCheckoutGoods(benchmark::State& state) { query_rows(state, command::checkout_goods, {}, kGoods); }
void BM_ServerCategories(benchmark::State& state) { query_rows(state, command::goods_categories, {}, kCategories); }
void BM_ServerGoodsByName(benchmark::State& state) {
    query_rows(state, command::goods_by_name, {{QStringLiteral("商品名称"), QStringLiteral("商品9999")}}, 1);
}
void BM_ServerGoodsByBarCode(benchmark::State& state) {
    query_rows(state, command::goods_by_bar_code, {{QStringLiteral("条码"), bar_code(0, 9998)}}, 1);
}

SupermarketCheckoutWindow* window = nullptr;

void BM_DeskCheckoutLoading(benchmark::State& state) {
    for (auto _ : state) {
        window->load_checkout_goods();
        if (window->goods_list()->topLevelItemCount() != kGoods || window->category_tree()->topLevelItemCount() != kCategories)
            state.SkipWithError("the list or the tree is not whole");
    }
}

void BM_DeskScanInTheLoadedList(benchmark::State& state) {
    const auto goods = goods_sale::load_checkout_goods_rows(program_session());
    disconnect_server();
    if (!goods || goods->size() != kGoods) {
        state.SkipWithError("the goods did not load");
        return;
    }
    const QString last = bar_code(0, 9998);
    for (auto _ : state) {
        const CheckoutGoods* found = scanned_goods(*goods, last);
        benchmark::DoNotOptimize(found);
        if (!found)
            state.SkipWithError("the scan found nothing");
    }
}

BENCHMARK(BM_ServerGoodsList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerCheckoutGoods)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerCategories)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerGoodsByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerGoodsByBarCode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeskCheckoutLoading)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeskScanInTheLoadedList)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        SupermarketCheckoutWindow checkout(program_session());
        window = &checkout;
        return run_benchmarks(argc, argv);
    });
}
