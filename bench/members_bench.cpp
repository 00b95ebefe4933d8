// The member management window over 1,000,000 members in ten stores, 100,000 of them this store's, on
// qelmar-server (SQLite) over loopback: the search (member_search) by a card number's start, by a name that
// 200 members hold and by a part of a mobile number, the exact maintenance searches (maintenance_search), the
// partial one (maintenance_prefix_search) of a 500-row reply and one that finds a single member by a part of
// its name, all cards by member_page pages, the offline search over 100,000 local rows and the sort of a
// 100,000-row list. Every search stays under 30 ms; all cards into the shown window within 1.2 x their fetch
// alone.
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_rows.h"
#include "data/server_link.h"
#include "members/member_management_window.h"
#include "sales/member_list_store.h"

#include "bench_store.h"
#include "goals.h"

#include "support/test_server.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
// Fills ten stores with the same card numbers and mobiles, then times searches and lists as the
// first store sees them. Some benchmarks call member_lists directly, others drive the one shown
// window through the window pointer; both kinds check their row count, so a fast but wrong answer
// is reported as an error. The comparison of window against fetch runs last, in the same window,
// and first clears what the benchmarks left there. The session's offline flag and the two search
// boxes are state that the benchmarks share.
constexpr int kStores = 10;
constexpr int kMembersPerStore = 100000;
// Works out at 500, so members 0, 500, 1000 … 99500 carry the shared name. The expected counts of
// 200 below rest on this.
constexpr int kSharedNameEvery = kMembersPerStore / 200; // 200 members of each store are named 张伟
const QStringList kFields{"卡号", "客户姓名", "客户手机号", "卡类型", "到期日期", "状态", "卡片余额", "授权账号", "授权门店"};

// Points at a window on the stack of main's callback, so it is valid only while that callback
// runs.
MemberManagementWindow* window = nullptr;

QString store_name(int store) { return store == 0 ? QStringLiteral("总店") : QStringLiteral("分店%1").arg(store); }

// The values stand in the order of kFields, and seed and the sort pick them by index. Member 54321
// of store 0 gets card 00054321, name 会员54321, mobile 13900054321, an expiry 422 days from today
// (1 + 54321 % 700) and a balance of 321.
QStringList member_row(int store, int number) {
    const QString name = number % kSharedNameEvery == 0 ? QStringLiteral("张伟") : QStringLiteral("会员%1").arg(number);
    return {QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')), name, QStringLiteral("139%1").arg(number, 8, 10, QLatin1Char('0')),
            QStringLiteral("储值卡"), date_text(QDate::currentDate().addDays(1 + number % 700)), QStringLiteral("正常"),
            QString::number(number % 1000), QStringLiteral("acct1"), store_name(store)};
}

bool seed(const TestServer& server) {
    for (int store = 0; store < kStores; ++store) {
        // Holds one store at a time, so the million rows are never in this list together.
        QList<QStringList> rows;
        rows.reserve(kMembersPerStore);
        for (int number = 0; number < kMembersPerStore; ++number)
            rows << member_row(store, number);
        if (!server.insert_rows(QStringLiteral("会员资料表"), kFields, rows))
            return false;
        // The first store's members are also written to the local rows, for the offline search.
        // The lambda that builds them is called on the spot, and the && keeps that work from
        // running for the other nine stores.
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

// Callers pass -1 for a failed request, which equals no expected count, so a failure and a wrong
// count both mark the run as an error.
void expect_rows(benchmark::State& state, qsizetype found, qsizetype expected) {
    if (found != expected)
        state.SkipWithError("unexpected row count");
}

// Every store holds a card 00054321, so a count of 1 also shows that the other nine stores stay
// out of the result.
void BM_SearchByCardNumber(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = member_lists::search(program_session(), QStringLiteral("00054321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

// No card here starts with this text: that would take member 543210 or higher, and the numbers end
// at 99999. A match on the card's start alone could not give the one row.
void BM_SearchByPartOfAMobile(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = member_lists::search(program_session(), QStringLiteral("0054321")); // 13900054321
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

// 54321 % 500 is 321, so this member keeps its own name 会员54321, and the text searched for sits
// inside that name, not at its start.
void BM_SearchByPartOfANameFindingOne(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = member_lists::search(program_session(), QStringLiteral("员54321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

// Times the request and the filling of the list together. The count must be 200 after every pass,
// so query_cards has to replace the rows and not add to them.
void BM_SearchByNameOfTwoHundredIntoTheList(benchmark::State& state) {
    window->search_box()->setText(QStringLiteral("张伟"));
    for (auto _ : state) {
        window->query_cards();
        expect_rows(state, window->card_list()->topLevelItemCount(), 200);
    }
}

void BM_MaintenanceExactByCardNumber(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = member_lists::search_maintenance(program_session(), QStringLiteral("00054321"));
        expect_rows(state, found ? found->size() : -1, 1);
    }
}

void BM_MaintenanceExactByName(benchmark::State& state) {
    for (auto _ : state) {
        const auto found = member_lists::search_maintenance(program_session(), QStringLiteral("张伟"));
        expect_rows(state, found ? found->size() : -1, 200);
    }
}

// Cards 00012000 to 00012999 alone are 1,000 matches, so the expected 500 is the limit of the
// reply and not the number of members that match.
void BM_MaintenancePartOfFiveHundredIntoTheList(benchmark::State& state) {
    window->maintenance_search_box()->setText(QStringLiteral("00012")); // 00012000 … 00012999 and more
    for (auto _ : state) {
        window->query_maintenance();
        expect_rows(state, window->maintenance_list()->topLevelItemCount(), 500);
    }
}

// Only adds up the page sizes and keeps no rows, so no building of a list is timed.
void BM_AllCardsByPages(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype rows = 0;
        const auto listed = member_lists::list(program_session(), MemberList::cards, [&](const MemberRows& page) { rows += page.size(); });
        expect_rows(state, listed ? rows : -1, kMembersPerStore);
    }
    state.SetItemsProcessed(state.iterations() * kMembersPerStore);
}

void BM_OfflineSearchOverHundredThousandLocalRows(benchmark::State& state) {
    program_session().offline = true;
    for (auto _ : state) {
        const auto found = member_lists::search(program_session(), QStringLiteral("张伟"));
        expect_rows(state, found ? found->size() : -1, 200);
    }
    // The session is shared, so the flag is put back; left on, the window measurement that follows
    // the benchmarks would run offline too.
    program_session().offline = false;
}

void BM_SortOfHundredThousandRows(benchmark::State& state) {
    QTreeWidget list;
    list.setColumnCount(7);
    QList<QTreeWidgetItem*> items;
    // 7919 shares no factor with 100,000, so each number turns up exactly once, in scattered
    // order. The largest product, 99999 * 7919 = 791,892,081, still fits an int. mid(0, 7) drops
    // the account and the store.
    for (int number = 0; number < kMembersPerStore; ++number)
        items << new QTreeWidgetItem(member_row(0, (number * 7919) % kMembersPerStore).mid(0, 7));
    // The list owns the items from here on and deletes them with itself.
    list.addTopLevelItems(items);
    // Column 4 is the expiry date and column 6 the balance; the first pass sorts by date.
    bool by_balance = false;
    for (auto _ : state) {
        // Alternating keys, so every pass sorts a list that is not already in order.
        if (report_list_sort(list, by_balance ? 6 : 4, true, false, by_balance ? sort_type::decimal : sort_type::date_time) != kSortDone)
            state.SkipWithError("not sorted");
        by_balance = !by_balance;
    }
    state.SetItemsProcessed(state.iterations() * kMembersPerStore);
}

// The 查询 click in the shown window, its list cleared beforehand, until the 100,000 rows are laid out
// and painted.
double cards_into_the_window() {
    // An earlier benchmark leaves 张伟 in the box, which would narrow the query; all cards are
    // wanted here.
    window->search_box()->clear();
    window->card_list()->clear();
    // Handles the events that the clearing has queued, so they do not count in the time below.
    QCoreApplication::processEvents();
    return timed_ms([] {
        window->query_cards();
        window->repaint(); // lays the rows out and paints them, once
        return window->card_list()->topLevelItemCount() == kMembersPerStore;
    });
}

// The base of the comparison: the pages are requested and counted, with no widget touched.
double cards_fetched_alone() {
    return timed_ms([] {
        qsizetype rows = 0;
        const auto listed = member_lists::list(program_session(), MemberList::cards, [&](const MemberRows& page) { rows += page.size(); });
        return listed && rows == kMembersPerStore;
    });
}

void measure_the_window() {
    constexpr int kRounds = 5;
    std::printf("\nall %d cards into the shown window against their fetch alone (median ms of %d rounds, in turn):\n",
                kMembersPerStore, kRounds);
    // The medians are read in the order of the pairs: ms[0] is the fetch, ms[1] the window. With a
    // fetch of 500 ms the limit for the window is 600 ms.
    const std::vector<double> ms = interleaved_medians(
        {{"the fetch alone", cards_fetched_alone}, {"into the window", cards_into_the_window}}, kRounds);
    verdict("会员管理 查询, 100,000 rows shown", ms[1], "ms", ms[0], "the fetch alone", 1.2, true);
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
} // namespace

int main(int argc, char** argv) {
    return run_bench(argc, argv, seed, [&](TestServer&) {
        // A widget needs the application object, so the window is made inside the callback and not
        // before run_bench.
        MemberManagementWindow members(program_session());
        window = &members;
        // Shown before the timing, because repaint() paints nothing in a hidden window.
        members.show();
        std::map<std::string, double> real_ms;
        const int failed = run_benchmarks(argc, argv, &real_ms);
        measure_the_window();
        // The searches stay flat at 100,000 members of a store among 1,000,000.
        regressions(real_ms, {{"BM_SearchByCardNumber", 30}, {"BM_SearchByPartOfAMobile", 30},
                              {"BM_SearchByPartOfANameFindingOne", 30}, {"BM_SearchByNameOfTwoHundredIntoTheList", 30},
                              {"BM_MaintenanceExactByCardNumber", 30}, {"BM_MaintenanceExactByName", 30},
                              {"BM_MaintenancePartOfFiveHundredIntoTheList", 30}});
        return failed;
    });
}
