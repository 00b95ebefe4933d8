// The member management window over 1,000,000 members in ten stores, 100,000 of them this store's, on
// qelmar-server (SQLite) over loopback: the search (106) by a card number's start, by a name that 200
// members hold and by a part of a mobile number, the exact maintenance searches (113), the partial
// one (114) of a 500-row reply and one that finds a single member by a part of its name, all cards by
// 104 pages, the offline search over 100,000 local rows and the sort of a 100,000-row list. Every
// search stays under 30 ms.
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "members/member_management_window.h"
#include "sales/member_list_store.h"

#include "bench_store.h"

#include "support/test_server.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kStores = 10;
constexpr int kMembersPerStore = 100000;
constexpr int kSharedNameEvery = kMembersPerStore / 200; // 200 members of each store are named 张伟
const QStringList kFields{"卡号", "客户姓名", "客户手机号", "卡类型", "到期日期", "状态", "卡片余额", "授权账号", "授权门店"};

MemberManagementWindow* window = nullptr;

QString store_name(int store) { return store == 0 ? QStringLiteral("总店") : QStringLiteral("分店%1").arg(store); }

QStringList member_row(int store, int number) {
    const QString name = number % kSharedNameEvery == 0 ? QStringLiteral("张伟") : QStringLiteral("会员%1").arg(number);
    return {QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')), name, QStringLiteral("139%1").arg(number, 8, 10, QLatin1Char('0')),
            QStringLiteral("储值卡"), date_text(QDate(2027, 1, 1).addDays(number % 700)), QStringLiteral("正常"),
            QString::number(number % 1000), QStringLiteral("acct1"), store_name(store)};
}

bool seed(const TestServer& server) {
    for (int store = 0; store < kStores; ++store) {
        QList<QStringList> rows;
        rows.reserve(kMembersPerStore);
        for (int number = 0; number < kMembersPerStore; ++number)
            rows << member_row(store, number);
        if (!server.insert_rows(QStringLiteral("会员资料表"), kFields, rows))
            return false;
        if (store == 0 && !append_local_rows(QStringLiteral("会员资料表"), [&] {
                QList<QStringList> local;
                for (const QStringList& row : rows)
                    local << new_store_row(program_session(), QStringLiteral("会员资料表"),
                                           {{"卡号", row[0]}, {"客户姓名", row[1]}, {"客户手机号", row[2]}, {"卡类型", row[3]},
                                            {"到期日期", row[4]}, {"状态", row[5]}, {"卡片余额", row[6]}});
                return local;
            }()))
            return false;
    }
    return true;
}

void expect_rows(benchmark::State& state, qsizetype found, qsizetype expected) {
    if (found != expected)
        state.SkipWithError("unexpected row count");
}

void BM_SearchByCardNumber(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = search_members(program_session(), QStringLiteral("00054321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

void BM_SearchByPartOfAMobile(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = search_members(program_session(), QStringLiteral("0054321")); // 13900054321
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

void BM_SearchByPartOfANameFindingOne(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = search_members(program_session(), QStringLiteral("员54321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

void BM_SearchByNameOfTwoHundredIntoTheList(benchmark::State& state) {
    window->search_box()->setText(QStringLiteral("张伟"));
    for (auto _ : state) {
        window->query_cards();
        expect_rows(state, window->card_list()->topLevelItemCount(), 200);
    }
}

void BM_MaintenanceExactByCardNumber(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = search_maintenance(program_session(), QStringLiteral("00054321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

void BM_MaintenanceExactByName(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = search_maintenance(program_session(), QStringLiteral("张伟"));
        expect_rows(state, found ? found->size() : -1, 200);
    }
}

void BM_MaintenancePartOfFiveHundredIntoTheList(benchmark::State& state) {
    window->maintenance_search_box()->setText(QStringLiteral("00012")); // 00012000 … 00012999 and more
    for (auto _ : state) {
        window->query_maintenance();
        expect_rows(state, window->maintenance_list()->topLevelItemCount(), 500);
    }
}

void BM_AllCardsByPages(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype rows = 0;
        const auto listed = list_members(program_session(), MemberList::cards, [&](const MemberRows& page) { rows += page.size(); });
        expect_rows(state, listed ? rows : -1, kMembersPerStore);
    }
    state.SetItemsProcessed(state.iterations() * kMembersPerStore);
}

void BM_OfflineSearchOverHundredThousandLocalRows(benchmark::State& state) {
    program_session().offline = true;
    for (auto _ : state) {
        const auto found = search_members(program_session(), QStringLiteral("张伟"));
        expect_rows(state, found ? found->size() : -1, 200);
    }
    program_session().offline = false;
}

void BM_SortOfHundredThousandRows(benchmark::State& state) {
    QTreeWidget list;
    list.setColumnCount(7);
    QList<QTreeWidgetItem*> items;
    for (int number = 0; number < kMembersPerStore; ++number)
        items << new QTreeWidgetItem(member_row(0, (number * 7919) % kMembersPerStore).mid(0, 7));
    list.addTopLevelItems(items);
    bool by_balance = false;
    for (auto _ : state) {
        // Alternating keys, so every pass sorts a list that is not already in order.
        if (report_list_sort(list, by_balance ? 6 : 4, true, false, by_balance ? sort_type::decimal : sort_type::date_time) != kSortDone)
            state.SkipWithError("not sorted");
        by_balance = !by_balance;
    }
    state.SetItemsProcessed(state.iterations() * kMembersPerStore);
}

// One 104 page at the start and at the end of the store's 100,000 (the store's rows are the first
// 100,000 keys): a page starts at its key, so both cost the same.
void page_after(benchmark::State& state, const QString& after) {
    for (auto _ : state) {
        const auto page = query_once(program_session(), command::member_page, {{kPageOffsetField, after}});
        expect_rows(state, page ? page->record_count() : -1, 500);
    }
}
void BM_FirstMemberPage(benchmark::State& state) { page_after(state, QStringLiteral("0")); }
void BM_LastMemberPage(benchmark::State& state) { page_after(state, QString::number(kMembersPerStore - 500)); }

// All 100,000 cards into the window (goal: within 1.2 x BM_AllCardsByPages, the fetch alone).
void BM_AllCardsIntoTheWindow(benchmark::State& state) {
    window->search_box()->clear();
    for (auto _ : state) {
        window->query_cards();
        expect_rows(state, window->card_list()->topLevelItemCount(), kMembersPerStore);
    }
    state.SetItemsProcessed(state.iterations() * kMembersPerStore);
}

BENCHMARK(BM_SearchByCardNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchByPartOfAMobile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchByPartOfANameFindingOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchByNameOfTwoHundredIntoTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaintenanceExactByCardNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaintenanceExactByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaintenancePartOfFiveHundredIntoTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllCardsByPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OfflineSearchOverHundredThousandLocalRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SortOfHundredThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_FirstMemberPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LastMemberPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllCardsIntoTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        MemberManagementWindow members(program_session());
        window = &members;
        return run_benchmarks(argc, argv);
    });
}
