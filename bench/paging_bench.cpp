// Lists paged by key, on qelmar-server (SQLite) over loopback: a store of 1,000,000 members beside one of
// 100,000. The last page of each paged member list of the large store (member_page, maintenance_page,
// birthday_page, member_mobile_page, member_export_page) against its first page, and the whole member export
// of the 100,000 (the 1,000 pages of member_export_page) against one pass over the same rows and columns
// read as the server reads them; each pair measured in turn.
#include "data/global_objects.h"
#include "data/server_link.h"
#include "members/member_export_store.h"
#include "protocol/table_definitions.h"
#include "server/storage.h"

#include "bench_store.h"
#include "goals.h"
#include "seed_rows.h"

#include "support/test_server.h"

#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {
constexpr int kLargeStore = 1000000;
constexpr int kExportMembers = 100000;
constexpr int kPageRounds = 15;
constexpr int kExportRounds = 5;
const QString kLargeStoreName = QStringLiteral("大店");
const QString kExportStoreName = QStringLiteral("总店");

// Every member: its card number, name, mobile and the fields the lists show, of the large store first.
QVariantList member(int number) {
    const QString store = number < kLargeStore ? kLargeStoreName : kExportStoreName;
    return {QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')), QStringLiteral("会员%1").arg(number),
            QStringLiteral("138%1").arg(number, 8, 10, QLatin1Char('0')), QStringLiteral("储值卡"),
            QStringLiteral("2030-01-01"), QStringLiteral("正常"), QString::number(number % 1000),
            QStringLiteral("1990-%1-%2").arg(1 + number % 12, 2, 10, QLatin1Char('0')).arg(1 + number % 28, 2, 10, QLatin1Char('0')),
            QStringLiteral("acct1"), store};
}

QSqlDatabase database; // the server's, straight

bool seed(const TestServer& server) {
    database = server_database(server);
    return seed_rows(database,
                     QStringLiteral("INSERT INTO \"会员资料表\" (卡号, 客户姓名, 客户手机号, 卡类型, 到期日期, 状态, 卡片余额, "
                                    "客户生日, 授权账号, 授权门店) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     kLargeStore + kExportMembers, member);
}

// The _id of the store's last member.
qlonglong last_key(const QString& store) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT MAX(_id) FROM \"会员资料表\" WHERE 授权门店 = ?"));
    query.addBindValue(store);
    return query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}

struct PagedList {
    const char* name;
    int command;
    int page_rows;
};
const PagedList kLists[]{{"104 member page", command::member_page, 500},
                         {"105 maintenance page", command::maintenance_page, 500},
                         {"171 birthday page", command::birthday_page, 500},
                         {"173 member numbers page", command::member_mobile_page, 500},
                         {"65 member export page", command::member_export_page, 100}};

// One page after the key; true when it holds a whole page.
bool page_after(StoreSession& session, const PagedList& list, qlonglong after) {
    const auto page = request_record_set(session, list.command, {{kPageOffsetField, QString::number(after)}});
    return page && page->record_count() == list.page_rows;
}

void measure_pages(StoreSession& large, qlonglong last) {
    std::printf("\nthe last page at %d members against the first (median ms of %d rounds, in turn):\n", kLargeStore,
                kPageRounds);
    for (const PagedList& list : kLists) {
        const qlonglong before_last = last - list.page_rows;
        const std::vector<double> ms = interleaved_medians(
            {{"first page", [&] { return timed_ms([&] { return page_after(large, list, 0); }); }},
             {"last page", [&] { return timed_ms([&] { return page_after(large, list, before_last); }); }}},
            kPageRounds);
        verdict(QByteArray(list.name).append(", last page").constData(), ms[1], "ms", ms[0], "its first page", 2.0,
                true);
    }
}

// The store's members in the export's columns, read in one statement as the server reads them (its
// Storage::select, on the server's database opened as the server opens it).
bool one_pass_over_the_rows(Storage& server_storage) {
    QStringList columns;
    for (const QString& field : member_export_fields())
        columns << quoted_name(field);
    const auto rows = server_storage.select(
        QStringLiteral("SELECT %1 FROM \"会员资料表\" WHERE 授权账号 = ? AND 授权门店 = ? ORDER BY _id")
            .arg(columns.join(QStringLiteral(", "))),
        {QStringLiteral("acct1"), kExportStoreName});
    return rows && rows->record_count() == kExportMembers;
}

bool whole_export(StoreSession& session) {
    qsizetype rows = 0;
    const auto listed = member_exports::list_members(session, [&rows](const QList<QStringList>& page) { rows += page.size(); });
    return listed && rows == kExportMembers;
}

void measure_export(StoreSession& session, Storage& server_storage) {
    std::printf("\nthe whole member export of %d members (median ms of %d rounds, in turn):\n", kExportMembers,
                kExportRounds);
    const std::vector<double> ms = interleaved_medians(
        {{"one pass over the rows", [&] { return timed_ms([&] { return one_pass_over_the_rows(server_storage); }); }},
         {"the export's pages", [&] { return timed_ms([&] { return whole_export(session); }); }}},
        kExportRounds);
    verdict("member export of 100,000, all pages", ms[1], "ms", ms[0], "one pass over the rows", 2.0, true);
}
} // namespace

int main(int argc, char** argv) {
    // As the server runs SQLite, before its first use here: without memory counts.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return run_bench(argc, argv, seed, [&](TestServer& server) {
        // Closed within the run, while the application and its SQL drivers are still there.
        const std::unique_ptr<Storage> server_storage =
            Storage::open({QStringLiteral("QSQLITE"), database.databaseName()}, nullptr);
        if (!server_storage) {
            std::fprintf(stderr, "cannot open the server's database\n");
            return 1;
        }
        const qlonglong last = last_key(kLargeStoreName);
        StoreSession export_store = program_session(); // the test store, 总店
        if (!log_in_test_store(server, QStringLiteral("acct1"), kLargeStoreName)) {
            std::fprintf(stderr, "cannot log in as the large store\n");
            return 1;
        }
        StoreSession large = program_session();
        measure_pages(large, last);
        measure_export(export_store, *server_storage);
        return 0;
    });
}
