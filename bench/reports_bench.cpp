// The takings and merchant reports (merchant_names, day_accounts, month_takings, merchant_month,
// ticket_records, goods_sales_by_day) at the store server, on a chain's data: ten stores, one with
// QELMAR_BENCH_ROWS sales in one month and as many merchant settlements over a year for 50 merchants
// (1,000,000 unless set), the nine others a tenth of each. The sales go through the server's own takings
// commands, so the day lines are raised as a sale raises them; each sale also has its consumption line and
// log line. Timed in process (the dispatcher) and once over loopback; before the timing, the month report is
// checked to the fen and the merchant month row by row.
#include "data/server_client.h"
#include "data/server_link.h"
#include "protocol/command_catalogue.h"
#include "protocol/wire_codec.h"
#include "server/dispatcher.h"
#include "server/modules/staff.h"
#include "server/server_config.h"
#include "server/storage.h"

#include "bench_store.h"
#include "goals.h"

#include "support/test_server.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kStores = 10;
constexpr int kMerchants = 50;
constexpr int kBatch = 1000;
const QString kMonth = QStringLiteral("2024年5月");
const QString kPassword = QStringLiteral("pw123");

QString account_of(int store) { return QStringLiteral("acct%1").arg(store); }
QString store_of(int store) { return QStringLiteral("门店%1").arg(store); }
QString day_of(int day) { return kMonth + QString::number(day) + QStringLiteral("日"); }
QString fen_text(qint64 fen) { return QString::number(fen / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(fen % 100, 2, 10, QLatin1Char('0')); }

// A decimal text in fen; -1 when it has more than two decimals.
qint64 text_in_fen(const QString& text) {
    const QStringList parts = text.split(u'.');
    const QString decimals = parts.value(1).leftJustified(2, u'0');
    return decimals.size() > 2 ? -1 : parts[0].toLongLong() * 100 + decimals.toLongLong();
}

struct Bench {
    std::unique_ptr<Storage> storage;
    TestServer server;
    QStringList tokens;
    // The big store's seeded takings: [payment kind][day] in fen, kinds in the order of
    // card_issue_takings_cash … card_issue_takings_group_buy.
    qint64 takings[5][32] = {};
    QList<QStringList> merchant_may; // 日期, 票据号, 金额 of 商家8 in May, in entry order
};
Bench* bench = nullptr;

WireValues ask(const QString& text, const QString& token) {
    return handle_packet(*bench->storage, make_request_packet(text, token));
}

QString request(int store, int number, NamedFields fields = {}) {
    fields.insert(kAccountField, account_of(store));
    fields.insert(kStoreField, store_of(store));
    return encode_request(catalogue_entry(number), fields);
}

bool log_in(int store) {
    if (add_staff_row(*bench->storage, account_of(store), store_of(store), QStringLiteral("boss"), kPassword,
                      QStringLiteral("老板"), QStringLiteral("管理")) == StaffAdded::failed)
        return false;
    const WireValues reply = ask(request(store, command::login, {{"用户名", "boss"}, {"密码", kPassword}}), {});
    bench->tokens << reply.value(3).as_text();
    return reply.value(0).as_text() == reply::kOk && !bench->tokens.last().isEmpty();
}

// Rows straight into a shop table, many to a statement, in one transaction.
bool insert_rows(const QString& table, const QStringList& fields, const QList<QStringList>& rows) {
    QStringList names;
    for (const QString& field : fields)
        names << quoted_name(field);
    const QString row_marks = QLatin1Char('(') + QStringList(fields.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
    Storage& storage = *bench->storage;
    if (!storage.begin())
        return false;
    for (qsizetype first = 0; first < rows.size(); first += 200) {
        const QList<QStringList> chunk = rows.mid(first, 200);
        QVariantList binds;
        for (const QStringList& row : chunk)
            for (const QString& value : row)
                binds << value;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                .arg(quoted_name(table), names.join(u','),
                                     QStringList(chunk.size(), row_marks).join(u','));
        if (!storage.execute(sql, binds)) {
            storage.rollback();
            return false;
        }
    }
    return storage.commit();
}

// Sales of the month through the takings commands, with their consumption and log lines.
bool seed_sales(int store, int sales) {
    const QString a = account_of(store), s = store_of(store);
    for (int first = 0; first < sales; first += kBatch) {
        QStringList texts;
        QList<QStringList> consumption, log;
        for (int i = first; i < std::min(sales, first + kBatch); ++i) {
            const int day = 1 + i % 31, kind = i % 5;
            const qint64 fen = 100 + (qint64(i) * 7919) % 50000;
            if (store == 0)
                bench->takings[kind][day] += fen;
            const QString time = day_of(day) + QStringLiteral("10时00分00秒");
            texts << request(store, command::card_issue_takings_cash + kind, {{"金额", fen_text(fen)}, {"日期", day_of(day)}});
            consumption << QStringList{QStringLiteral("C%1").arg(i % 5000), time, QStringLiteral("足疗"), fen_text(fen), a, s};
            log << QStringList{time, QStringLiteral("会员消费:C%1").arg(i % 5000), fen_text(fen), QStringLiteral("老板"),
                               QStringLiteral("会员消费"), a, s};
        }
        const WireValues reply = handle_packet(*bench->storage, make_batch_packet(texts, bench->tokens[store]));
        if (reply.value(0).as_text() != reply::kOk)
            return false;
        if (!insert_rows(QStringLiteral("会员消费明细表"), {"卡号", "时间", "消费项目", "消费金额", kAccountField, kStoreField}, consumption)
            || !insert_rows(QStringLiteral("操作日志表"), {"时间", "行为", "金额", "操作员", "类型", kAccountField, kStoreField}, log))
            return false;
    }
    return true;
}

// Settlements over 2024 for 50 merchants.
bool seed_settlements(int store, int settlements) {
    QList<QStringList> rows;
    for (int i = 0; i < settlements; ++i) {
        const int month = 1 + i % 12, day = 1 + (i / 12) % 28;
        const QString date = QStringLiteral("2024年%1月%2日").arg(month).arg(day);
        const QString merchant = QStringLiteral("商家%1").arg(i % kMerchants);
        const QString ticket = QStringLiteral("P%1").arg(i);
        const QString amount = fen_text(100 + i % 9000);
        rows << QStringList{date, merchant, ticket, amount, QStringLiteral("团购"), account_of(store), store_of(store)};
        if (store == 0 && month == 5 && merchant == QStringLiteral("商家8"))
            bench->merchant_may << QStringList{date, ticket, amount};
    }
    return insert_rows(QStringLiteral("商家信息表"), {"日期", "商家名称", "票据号", "金额", "收银方式", kAccountField, kStoreField}, rows);
}

RecordSet records_of(const WireValues& reply) { return RecordSet::decode(reply.value(4).bytes).value_or(RecordSet()); }

// Each of the 31 day totals of month_takings is the exact sum of that day's seeded amounts, and
// merchant_month gives exactly the merchant's rows of the month.
bool results_are_exact() {
    const RecordSet days = records_of(ask(request(0, command::month_takings, {{"月份", kMonth}}), bench->tokens[0]));
    const QStringList kinds{"现金金额", "pos金额", "支付宝金额", "微信金额", "团购金额"};
    bool exact = days.record_count() == 31;
    for (int row = 0; exact && row < days.record_count(); ++row) {
        exact = days.field_of(row, "日期") == day_of(row + 1);
        for (int kind = 0; exact && kind < 5; ++kind)
            exact = text_in_fen(days.field_of(row, kinds[kind])) == bench->takings[kind][row + 1];
    }
    const RecordSet month = records_of(ask(request(0, command::merchant_month, {{"月份", kMonth}, {"商家名称", "商家8"}}),
                                           bench->tokens[0]));
    return exact && !bench->merchant_may.isEmpty() &&
           month.rows_of_fields({"日期", "票据号", "金额"}) == bench->merchant_may;
}

struct Query {
    const char* name;
    int number;
    NamedFields fields;
};

const QList<Query>& queries() {
    static const QList<Query> list{
        {"day_accounts_130", command::day_accounts, {{"日期", day_of(15)}}},
        {"month_takings_131", command::month_takings, {{"月份", kMonth}}},
        {"goods_sales_by_day_181", command::goods_sales_by_day, {{"月份", kMonth}}},
        {"merchant_month_132", command::merchant_month, {{"月份", kMonth}, {"商家名称", "商家8"}}},
        {"ticket_records_133", command::ticket_records, {{"票据号", "P123457"}}},
        {"merchant_names_129", command::merchant_names, {}},
    };
    return list;
}

void in_process(benchmark::State& state, const Query& query) {
    const WireValues packet = make_request_packet(request(0, query.number, query.fields), bench->tokens[0]);
    for (auto _ : state)
        if (handle_packet(*bench->storage, packet).value(0).as_text() != reply::kOk)
            state.SkipWithError("refused");
}

void over_loopback(benchmark::State& state, const Query& query) {
    const WireValues packet = make_request_packet(request(0, query.number, query.fields), bench->tokens[0]);
    for (auto _ : state) {
        ServerClient client;
        WireValues reply;
        if (!client.connect(QStringLiteral("127.0.0.1"), 1, bench->server.port()) || !client.send_and_receive(packet, reply)
            || reply.value(0).as_text() != reply::kOk)
            state.SkipWithError("request failed");
        client.close_connection();
    }
}

bool set_up(int rows) {
    bench->server.use_shipped_workers();
    if (!bench->server.start())
        return false;
    // The dispatcher in process works on the server's own database.
    const QProcessEnvironment environment = bench->server.environment();
    for (const QString& name : environment.keys())
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    QString error;
    bench->storage = Storage::open(server_settings().storage, &error);
    if (!bench->storage) {
        std::fprintf(stderr, "storage: %s\n", qPrintable(error));
        return false;
    }
    for (int store = 0; store < kStores; ++store) {
        const int count = store == 0 ? rows : rows / 10;
        std::fprintf(stderr, "seeding %s: %d sales, %d settlements\n", qPrintable(store_of(store)), count, count);
        if (!log_in(store) || !seed_sales(store, count) || !seed_settlements(store, count))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rows = qEnvironmentVariableIsSet("QELMAR_BENCH_ROWS") ? qEnvironmentVariableIntValue("QELMAR_BENCH_ROWS") : 1000000;
    Bench state;
    bench = &state;
    if (!set_up(rows)) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }
    if (!results_are_exact()) {
        std::fprintf(stderr, "the reports differ from the seeded data\n");
        return 1;
    }
    for (const Query& query : queries()) {
        benchmark::RegisterBenchmark((std::string("InProcess/") + query.name).c_str(), in_process, query)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Loopback/") + query.name).c_str(), over_loopback, query)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    std::map<std::string, double> real_ms;
    const int failed = run_benchmarks(argc, argv, &real_ms);
    // The month report stays flat over 1,000,000 lines.
    regressions(real_ms, {{"InProcess/month_takings_131", 5}, {"Loopback/month_takings_131", 5}});
    return failed;
}
