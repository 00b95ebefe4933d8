// make bench: the store server against its references, in one run, interleaved and repeated.
//   - round trips on fresh connections (SQLite and PostgreSQL) against a bare epoll peer giving the
//     same reply bytes;
//   - queries and acknowledged writes per second at 32 clients on kept connections against pgbench
//     (-S, and a one-insert script) on the same throwaway PostgreSQL cluster;
//   - 128 clients on fresh connections, and the server's memory after them;
//   - the front desk's own client against a plain socket doing the same codec work;
//   - one operation of the front desk through its server link, on its kept connection against a fresh
//     connection each time.
// Every write carries a fresh request id, as the front desk gives it.
#include "echo_peer.h"
#include "goals.h"
#include "load.h"

#include "data/global_objects.h"
#include "data/server_client.h"
#include "data/server_link.h"
#include "server/storage.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both measuring loops run from 0 through their round count inclusive and drop round 0, so 8 here
// means nine passes, and each trip measure keeps at most 8 × 200 = 1600 samples.
constexpr int kRounds = 8;          // after one warm-up round
constexpr int kBlock = 200;         // round trips of one measure in one round
constexpr int kThroughputRounds = 5; // after one warm-up round
// pgbench's -T gets this through int(), while kept_throughput takes the double as it is. Keep it a
// whole number of at least 1, or the two sides would run for different lengths of time.
constexpr double kThroughputSeconds = 2.0;
constexpr int kClients = 32;
constexpr int kBurstClients = 128;
const QString kScript = QStringLiteral(QELMAR_SOURCE_DIR "/scripts/postgres-cluster.sh");

struct Figures {
    double median = 0, p99 = 0, max = 0;
};

// Takes the samples by value because it sorts them; the caller's list keeps its order. No samples
// give zeros, so a measure that failed throughout prints as 0 rather than reading past the end.
Figures figures_of(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    // The rank is q times the size, cut to a whole index and capped at the last one: 200 samples
    // give index 100 for the median and 198 for p99, and a single sample gives index 0 for both.
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    return {at(0.5), at(0.99), samples.back()};
}

// For an even count this is the upper of the two middle values; the five counted rounds give index
// 2, the true middle. An empty list gives 0.
double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The bytes as they go on the wire: the encoded values behind a 4-byte frame head, which is why
// decoding elsewhere starts at sliced(4).
QByteArray frame_of(const WireValues& packet) { return frame_payload(encode_values(packet)); }

// A store server with the bench's store logged in and a settings row, so that display_settings answers a row.
struct BenchServer {
    QString name;
    TestServer server;
    // Each frame is encoded once in start() and reused for all load runs, so building packets
    // costs nothing while the server is measured. The flag beside the bytes is false for the query
    // and true for the write.
    RequestFrame query, write;
    StoreSession desk; // the logged-in front desk's session with this server

    // Call it once per server. The worker setting has to come before server.start(), and the login
    // before the session is copied, because the row and both frames are built from that session.
    bool start() {
        disconnect_server(); // the front desk's link would stay with the server before
        server.use_shipped_workers();
        if (!server.start() || !log_in_test_store(server))
            return false;
        // The copy in `desk` is needed because program_session() is the program's one current
        // session and the next server's login replaces it. `session` refers to the copy, so the
        // frames keep this server's own token.
        const StoreSession& session = desk = program_session();
        // Exactly one row: desk_operation_trips counts a reply only when it holds one record, so a
        // second settings row for this store would empty its samples.
        server.insert_row(table_names::system_settings,
                          {kAccountField, kStoreField, settings_fields::icon_size, settings_fields::stub},
                          {session.account, session.store, QStringLiteral("48"), QStringLiteral("是")});
        query = {frame_of(make_request_packet(request_text(session, command::display_settings), session.token)), false};
        // The write's packet is made with room for a 16-byte request id, which the query's packet
        // goes without.
        write = {frame_of(make_request_packet(log_line(QStringLiteral("bench")), session.token, QByteArray(16, '\0'))),
                 true};
        return true;
    }
};

// The throwaway PostgreSQL cluster (fsync off, as the SQLite server's default durability syncs no write),
// with pgbench's own tables, and the like-for-like scripts: the row display_settings reads and the 操作日志表 row
// that add_log_line inserts, in the PostgreSQL store server's own database and tables.
class Cluster {
public:
    // The script prints the port of the new cluster on its standard output. Then pgbench fills its
    // own tables at scale 10, which is 1,000,000 account rows, for the -S measure.
    bool start() {
        QProcess script;
        script.start(QStringLiteral("bash"), {kScript, QStringLiteral("start"), dir_.path()});
        if (!script.waitForFinished(60000) || script.exitCode() != 0)
            return false;
        port_ = script.readAllStandardOutput().trimmed().toInt();
        // Text that is no number converts to 0 and counts as not started. The flag is set before
        // the tables are filled, so the destructor still stops the cluster when the filling fails.
        started_ = port_ > 0;
        return started_ && pgbench({QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-s"),
                                    QStringLiteral("10"), QStringLiteral("postgres")})
                               .has_value();
    }
    // The body runs before the members are destroyed, so the cluster's directory still exists
    // while the script stops it; dir_ removes it afterwards.
    ~Cluster() {
        if (started_)
            QProcess::execute(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), dir_.path()});
    }
    int port() const { return port_; }

    // The scripts for the store server's database, as the session's store.
    bool write_store_scripts(const QString& database, const StoreSession& session) {
        // store_select_tps() and insert_tps() run on this database with the files written here, so
        // this has to succeed before either is called.
        store_database_ = database;
        const QString store = QStringLiteral("%1 = '%2' AND %3 = '%4'")
                                  .arg(quoted_name(kAccountField), session.account, quoted_name(kStoreField), session.store);
        const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4;\n")
                                   .arg(quoted_name(settings_fields::icon_size), quoted_name(settings_fields::stub),
                                        quoted_name(table_names::system_settings), store);
        // Every transaction inserts the same constant row, time included, so the table just grows
        // by equal rows during the run.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2, %3, 时间, 行为, 金额, 操作员, 类型) VALUES ('%4', '%5', "
                           "'2026年12月31日10时00分00秒', 'bench', '0', '老板', '系统');\n")
                .arg(quoted_name(table_names::operation_log), quoted_name(kAccountField), quoted_name(kStoreField),
                     session.account, session.store);
        return write_script(select_script(), select) && write_script(insert_script(), insert);
    }

    // fsync on for the reference of the server's power durability, off again after.
    bool set_fsync(bool on) {
        const QString name = QStringLiteral("bench-fsync");
        bool set = false;
        {
            // The inner block ends the life of both the query and the database handle before
            // removeDatabase() below; Qt warns and breaks queries when a connection is removed
            // while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_);
            db.setUserName(QStringLiteral("qelmar"));
            db.setDatabaseName(QStringLiteral("postgres"));
            QSqlQuery query(db);
            // ALTER SYSTEM only writes the setting to the configuration; the running cluster takes
            // it up with pg_reload_conf(). They go as two statements because ALTER SYSTEM cannot
            // run inside a transaction block, which several statements in one string would form.
            set = db.open() && query.exec(QStringLiteral("ALTER SYSTEM SET fsync = %1").arg(on ? "on" : "off")) &&
                  query.exec(QStringLiteral("SELECT pg_reload_conf()"));
        }
        QSqlDatabase::removeDatabase(name);
        return set;
    }
    // A failed switch gives a rate of 0. The switch back runs in either case, because later
    // measures in the same round, and the plain insert measure in the next round, expect fsync
    // off.
    double insert_tps_with_fsync() {
        const double tps = set_fsync(true) ? insert_tps() : 0;
        set_fsync(false);
        return tps;
    }

    // Runs on the `postgres` database, where start() created pgbench's tables. -S is the built-in
    // select-only script and -n skips the vacuum before the run.
    double select_tps() { return tps({QStringLiteral("-S"), QStringLiteral("-n")}, QStringLiteral("postgres")); }
    // Prepared, as the store server keeps its statements.
    double store_select_tps() {
        // -n is required here: pgbench would otherwise first vacuum its own standard tables, which
        // start() created in another database.
        return tps({QStringLiteral("-n"), QStringLiteral("-M"), QStringLiteral("prepared"), QStringLiteral("-f"),
                    select_script()},
                   store_database_);
    }
    double insert_tps() {
        return tps({QStringLiteral("-n"), QStringLiteral("-M"), QStringLiteral("prepared"), QStringLiteral("-f"),
                    insert_script()},
                   store_database_);
    }

private:
    // The two output channels are merged so that a failure prints pgbench's error text along with
    // its normal output. A run that takes over five minutes counts as failed.
    std::optional<QString> pgbench(const QStringList& arguments) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral("bash"), QStringList{kScript, QStringLiteral("pgbench"), QString::number(port_)} + arguments);
        if (!run.waitForFinished(300000) || run.exitCode() != 0) {
            std::fprintf(stderr, "pgbench failed: %s\n", run.readAll().constData());
            return std::nullopt;
        }
        return QString::fromUtf8(run.readAll());
    }
    // One thread per core, but never more threads than clients: 8 cores give -c 32 -j 8, and 64
    // cores give -j 32. The database name comes last, as pgbench's positional argument.
    double tps(const QStringList& mode, const QString& database) {
        const auto out = pgbench(mode + QStringList{QStringLiteral("-c"), QString::number(kClients), QStringLiteral("-j"),
                                                    QString::number(std::min(kClients, QThread::idealThreadCount())),
                                                    QStringLiteral("-T"), QString::number(int(kThroughputSeconds)),
                                                    database});
        // A failed run becomes an empty string, which does not match, so it is recorded as a rate
        // of 0 and pulls down the median instead of stopping the bench.
        const auto match = QRegularExpression(QStringLiteral("tps = ([0-9.]+)")).match(out.value_or(QString()));
        return match.hasMatch() ? match.captured(1).toDouble() : 0;
    }
    // The file is flushed and closed when `script` goes out of scope, so its text is on disk
    // before pgbench opens it.
    static bool write_script(const QString& path, const QString& text) {
        QFile script(path);
        return script.open(QIODevice::WriteOnly) && script.write(text.toUtf8()) > 0;
    }
    QString select_script() const { return dir_.filePath(QStringLiteral("select.sql")); }
    QString insert_script() const { return dir_.filePath(QStringLiteral("insert.sql")); }

    QTemporaryDir dir_;
    QString store_database_;
    int port_ = 0;
    bool started_ = false;
};

// The front desk's client, and a plain socket doing the same encoding and decoding.
std::vector<double> desk_client_trips(quint16 port, const WireValues& packet, int count) {
    // A trip that fails is left out of the list and counted nowhere else, so compare the number of
    // samples with `count` to see failures.
    std::vector<double> micros;
    ServerClient client;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        WireValues reply;
        const bool ok = client.connect(QStringLiteral("127.0.0.1"), 1, port) && client.send_and_receive(packet, reply) &&
                        reply.value(0).as_text() == reply::kOk;
        // Closing comes before the clock is read, so a trip covers connect, exchange and close.
        client.close_connection();
        if (ok)
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return micros;
}

std::vector<double> plain_socket_trips(quint16 port, const WireValues& packet, int count) {
    std::vector<double> micros;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The frame is encoded anew inside the timed span, since ServerClient also encodes its
        // packet on every trip; moving this out of the loop would make the comparison unequal.
        const QByteArray frame = frame_of(packet);
        const QByteArray reply = reply_frame(port, frame);
        // sliced(4) needs at least four bytes, so an empty or cut-off reply is turned into nullopt
        // first and drops out as a failed trip.
        const auto values = reply.size() > 4 ? decode_values(QByteArrayView(reply).sliced(4)) : std::nullopt;
        if (values && values->value(0).as_text() == reply::kOk)
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return micros;
}

// One operation of the front desk (a display-settings read) through the server link: on the kept
// connection, or on a fresh connection each time, as every store had before.
std::vector<double> desk_operation_trips(BenchServer& server, bool fresh, int count) {
    // The port has to be set before the old link is dropped, so that the next request connects to
    // this server.
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(server.server.port()));
    disconnect_server(); // the link may be kept with the other server
    std::vector<double> micros;
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // With a kept connection, the first request after the disconnect above still opens it, so
        // one sample of each block includes the connect; among 200 it barely touches the median.
        const auto reply = request_record_set(server.desk, command::display_settings);
        // Dropping the link inside the timed span charges the fresh variant with its close and
        // makes the next request connect again.
        if (fresh)
            disconnect_server();
        if (reply && reply->record_count() == 1)
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return micros;
}

// `field` includes its colon. For a line "VmHWM:   51234 kB" the prefix is cut, the rest trimmed
// and split at the space, giving 51234. The result is -1 when the process is gone or the field is
// missing.
qint64 memory_kib(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}
} // namespace

// The exit code tells only whether the set-up worked: it is 1 when the cluster, a server or the
// scripts fail, and 0 after a full run even when goals are not met.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::printf("qelmar bench: %d cores", QThread::idealThreadCount());
    QFile load(QStringLiteral("/proc/loadavg"));
    // Three load figures below 10 take exactly 14 characters, as in "0.52 0.48 0.40"; the rest of
    // the line is cut off.
    if (load.open(QIODevice::ReadOnly))
        std::printf(", load average at start %s", load.readAll().left(14).constData());
    std::printf("; the store servers as shipped: one worker per core, default durability (SQLite "
                "server/durability=process: no sync per write; the PostgreSQL cluster with fsync off)\n");

    // Declared before the servers so that it is destroyed after them: the PostgreSQL store server
    // goes away first, then its database cluster, on the early returns too.
    Cluster cluster;
    if (!cluster.start()) {
        std::fprintf(stderr, "cannot start the PostgreSQL cluster\n");
        return 1;
    }
    BenchServer sqlite{QStringLiteral("SQLite"), {}, {}, {}, {}};
    BenchServer sqlite_power{QStringLiteral("SQLite, durability=power"), {}, {}, {}, {}};
    // The port is in the environment only while `postgres` is constructed, which makes it the one
    // server on the cluster. The two objects before it are built without the variable and stay on
    // SQLite.
    qputenv("QELMAR_TEST_PG_PORT", QByteArray::number(cluster.port()));
    BenchServer postgres{QStringLiteral("PostgreSQL"), {}, {}, {}, {}};
    qunsetenv("QELMAR_TEST_PG_PORT");
    // Unlike the port, this setting has to be present when the server starts. It is removed before
    // the other two start, or they would run with it as well.
    qputenv("QELMAR_SERVER_DURABILITY", "power");
    const bool power_started = sqlite_power.start();
    qunsetenv("QELMAR_SERVER_DURABILITY");
    // PostgreSQL starts last on purpose of order: program_session() then holds its login, which
    // write_store_scripts() below needs to select and insert rows of that store.
    if (!power_started || !sqlite.start() || !postgres.start()) {
        std::fprintf(stderr, "cannot start the store servers\n");
        return 1;
    }
    if (!cluster.write_store_scripts(postgres.server.environment().value(QStringLiteral("QELMAR_SERVER_PG_DATABASE")),
                                     program_session())) {
        std::fprintf(stderr, "cannot write the pgbench scripts\n");
        return 1;
    }
    // Unpacked from the SQLite server's own frame, so the packet carries that server's token and
    // fits only the measures against it.
    const WireValues desk_packet = *decode_values(QByteArrayView(sqlite.query.bytes).sliced(4));
    // Each peer replays one reply captured from the real SQLite server, so it sends as many bytes
    // while doing none of the work. Capturing the write's reply performs one real write.
    EchoPeer query_peer(reply_frame(sqlite.server.port(), sqlite.query.bytes));
    EchoPeer write_peer(reply_frame(sqlite.server.port(), sqlite.write.bytes));

    // Round trips on fresh connections, each measure a block per round, the blocks interleaved.
    using Trips = std::function<Latencies()>;
    // The names are also the keys under which the results are stored and later looked up for the
    // goals. The last four entries wrap plain sample lists that carry no failure count, so their
    // printed failures stay 0.
    const std::vector<std::pair<const char*, Trips>> trip_measures{
        {"bare peer, query reply", [&] { return fresh_round_trips(query_peer.port(), sqlite.query, kBlock); }},
        {"SQLite query 225", [&] { return fresh_round_trips(sqlite.server.port(), sqlite.query, kBlock); }},
        {"PostgreSQL query 225", [&] { return fresh_round_trips(postgres.server.port(), postgres.query, kBlock); }},
        {"bare peer, write reply", [&] { return fresh_round_trips(write_peer.port(), sqlite.write, kBlock); }},
        {"SQLite write 1", [&] { return fresh_round_trips(sqlite.server.port(), sqlite.write, kBlock); }},
        {"PostgreSQL write 1", [&] { return fresh_round_trips(postgres.server.port(), postgres.write, kBlock); }},
        {"plain socket client vs SQLite, query",
         [&] { return Latencies{plain_socket_trips(sqlite.server.port(), desk_packet, kBlock), 0}; }},
        {"front desk client vs SQLite, query",
         [&] { return Latencies{desk_client_trips(sqlite.server.port(), desk_packet, kBlock), 0}; }},
        {"desk operation, fresh connection",
         [&] { return Latencies{desk_operation_trips(sqlite, true, kBlock), 0}; }},
        {"desk operation, kept connection",
         [&] { return Latencies{desk_operation_trips(sqlite, false, kBlock), 0}; }},
    };
    std::map<std::string, Latencies> trips;
    for (int round = 0; round <= kRounds; ++round)
        for (const auto& [name, measure] : trip_measures) {
            // Running one block of every measure per round spreads a change in the machine's load
            // over all of them instead of letting it distort one.
            const Latencies block = measure();
            if (round == 0)
                continue; // warm-up
            // Samples of all counted rounds are pooled, so median and p99 are taken over the whole
            // run and are not averages of per-round figures.
            Latencies& all = trips[name];
            all.micros.insert(all.micros.end(), block.micros.begin(), block.micros.end());
            all.failures += block.failures;
        }

    // Throughput at 32 clients, rounds interleaved.
    using Rate = std::function<double()>;
    std::map<std::string, int> rate_failures;
    const auto server_rate = [&](const char* name, quint16 port, const RequestFrame& frame) {
        // `name` and `port` are copied because the lambda outlives this call; `frame` stays a
        // reference to the BenchServer's member, which lives until main ends.
        return std::pair<const char*, Rate>{name, [&, name, port] {
            int failures = 0;
            const double rate = kept_throughput(port, frame, kClients, kThroughputSeconds, &failures);
            // This runs in the warm-up round too, so failures there are reported although the
            // round's rate is dropped.
            rate_failures[name] += failures;
            return rate;
        }};
    };
    const std::vector<std::pair<const char*, Rate>> rate_measures{
        {"pgbench -S", [&] { return cluster.select_tps(); }},
        {"pgbench, 225's row", [&] { return cluster.store_select_tps(); }},
        server_rate("SQLite queries/s", sqlite.server.port(), sqlite.query),
        server_rate("PostgreSQL queries/s", postgres.server.port(), postgres.query),
        {"pgbench insert, write 1's row", [&] { return cluster.insert_tps(); }},
        server_rate("SQLite writes/s", sqlite.server.port(), sqlite.write),
        {"pgbench insert, fsync on", [&] { return cluster.insert_tps_with_fsync(); }},
        server_rate("SQLite writes/s, durability=power", sqlite_power.server.port(), sqlite_power.write),
        server_rate("PostgreSQL writes/s", postgres.server.port(), postgres.write),
    };
    // The warm-up round is not counted: after it the servers' files have their working size, as a store
    // server's have after its first hour, and a commit writes over its log rather than extends it.
    std::map<std::string, std::vector<double>> rates;
    for (int round = 0; round <= kThroughputRounds; ++round)
        for (const auto& [name, measure] : rate_measures) {
            const double rate = measure();
            if (round > 0)
                rates[name].push_back(rate);
        }

    // A burst of front desks on fresh connections.
    const Latencies bare_burst = fresh_load(query_peer.port(), sqlite.query, kBurstClients, 3.0);
    // The bursts run once each, one after another and without a warm-up. They come last so that
    // the memory figures read below include them.
    const Latencies burst = fresh_load(sqlite.server.port(), sqlite.query, kBurstClients, 3.0);
    const Latencies pg_burst = fresh_load(postgres.server.port(), postgres.query, kBurstClients, 3.0);

    // A misspelt name does not fail: operator[] adds an empty entry and the figures come out as
    // zeros. Keep the names in the goals identical to those in trip_measures; the same holds for
    // `rates`.
    const auto trip = [&](const char* name) { return figures_of(trips[name].micros); };
    std::printf("\nround trips on fresh connections unless named, µs (%d rounds of %d, median / p99):\n", kRounds,
                kBlock);
    for (const auto& [name, measure] : trip_measures) {
        const Figures f = trip(name);
        std::printf("  %-40s median %8.1f   p99 %8.1f   max %9.1f   failures %d\n", name, f.median, f.p99, f.max,
                    trips[name].failures);
    }
    std::printf("\nthroughput at %d clients on kept connections, per second (median of %d rounds after a warm-up "
                "round):\n",
                kClients, kThroughputRounds);
    for (const auto& [name, measure] : rate_measures) {
        std::printf("  %-40s %10.0f  (rounds:", name, median_of(rates[name]));
        for (const double rate : rates[name])
            std::printf(" %.0f", rate);
        // Adding to rate_failures creates the entry even for 0, so server lines always show a
        // failure count and pgbench lines show none. The temporary byte array lives until printf
        // returns.
        std::printf(")%s\n", rate_failures.count(name) ? QByteArray(" failures " +
                                                              QByteArray::number(rate_failures[name])).constData()
                                                        : "");
    }
    const Figures b = figures_of(burst.micros), pb = figures_of(pg_burst.micros), bb = figures_of(bare_burst.micros);
    std::printf("\n%d clients on fresh connections, 3 s: bare peer %zu answers, median %.0f µs, p99 %.0f µs, max %.0f µs, "
                "failures %d\n",
                kBurstClients, bare_burst.micros.size(), bb.median, bb.p99, bb.max, bare_burst.failures);
    std::printf("%d clients on fresh connections, 3 s: SQLite %zu answers, median %.0f µs, p99 %.0f µs, max %.0f µs, "
                "failures %d\n",
                kBurstClients, burst.micros.size(), b.median, b.p99, b.max, burst.failures);
    std::printf("%d clients on fresh connections, 3 s: PostgreSQL %zu answers, median %.0f µs, p99 %.0f µs, max %.0f "
                "µs, failures %d\n",
                kBurstClients, pg_burst.micros.size(), pb.median, pb.p99, pb.max, pg_burst.failures);
    // VmHWM is the highest resident size in the process's whole life, so it covers the earlier
    // measures as well as the burst. It must be read while the servers still run.
    const qint64 peak = memory_kib(sqlite.server.process_id(), "VmHWM:");
    const qint64 pg_peak = memory_kib(postgres.server.process_id(), "VmHWM:");
    std::printf("server peak memory (VmHWM): SQLite %.1f MiB, PostgreSQL %.1f MiB\n", peak / 1024.0, pg_peak / 1024.0);

    std::printf("\ngoals:\n");
    // Both backends are set against the same two peers. In the verdict calls the closing flag is
    // true for times, where less is better, and false for rates per second.
    const Figures bare = trip("bare peer, query reply"), bare_write = trip("bare peer, write reply");
    verdict("SQLite query round trip, median", trip("SQLite query 225").median, "µs", bare.median, "bare peer", 1.5, true);
    verdict("SQLite query round trip, p99", trip("SQLite query 225").p99, "µs", bare.p99, "bare peer", 2.0, true);
    verdict("SQLite write round trip, median", trip("SQLite write 1").median, "µs", bare_write.median, "bare peer", 3.0,
            true);
    verdict("PostgreSQL query round trip, median", trip("PostgreSQL query 225").median, "µs", bare.median, "bare peer",
            0, true);
    verdict("PostgreSQL write round trip, median", trip("PostgreSQL write 1").median, "µs", bare_write.median,
            "bare peer", 0, true);
    const double select_tps = median_of(rates["pgbench -S"]), insert_tps = median_of(rates["pgbench insert, write 1's row"]);
    const double store_select_tps = median_of(rates["pgbench, 225's row"]);
    verdict("SQLite queries/s at 32 clients", median_of(rates["SQLite queries/s"]), "/s", select_tps, "pgbench -S", 1.0,
            false);
    // The same row as the server reads, prepared: a stricter reference than the goal's, shown beside it.
    verdict("SQLite queries/s at 32 clients", median_of(rates["SQLite queries/s"]), "/s", store_select_tps,
            "pgbench, 225's row", 0, false);
    verdict("PostgreSQL queries/s at 32 clients", median_of(rates["PostgreSQL queries/s"]), "/s", select_tps,
            "pgbench -S", 0.5, false);
    // Like is compared with like: the server with durability=power against inserts with fsync on,
    // and the default one below against inserts with fsync off.
    verdict("SQLite writes/s at 32 clients, durability=power", median_of(rates["SQLite writes/s, durability=power"]),
            "/s", median_of(rates["pgbench insert, fsync on"]), "pgbench insert, fsync", 0.5, false);
    verdict("SQLite writes/s at 32 clients", median_of(rates["SQLite writes/s"]), "/s", insert_tps, "pgbench insert",
            0.5, false);
    verdict("PostgreSQL writes/s at 32 clients", median_of(rates["PostgreSQL writes/s"]), "/s", insert_tps,
            "pgbench insert", 0.3, false);
    // Both sides open a fresh connection and encode and decode each packet, so the difference is
    // what ServerClient itself adds.
    verdict("front desk client, median", trip("front desk client vs SQLite, query").median, "µs",
            trip("plain socket client vs SQLite, query").median, "plain socket", 1.2, true);
    verdict("desk operation on the kept connection, median", trip("desk operation, kept connection").median, "µs",
            trip("desk operation, fresh connection").median, "fresh connection", 0, true);
    // The figures are in µs, so 20000 is 20 ms and 1000000 is one second. A p99 of 18500 prints as
    // 18.5 ms and is met only if no answer took a second or more and no request failed.
    std::printf("  %-48s %10.1f ms | goal < 20 ms, no stall (max %.0f ms) %s\n", "128 clients fresh, SQLite p99",
                b.p99 / 1000, b.max / 1000, b.p99 < 20000 && b.max < 1000000 && burst.failures == 0 ? "met" : "NOT MET");
    // The lower bound keeps an unreadable figure, -1, from passing as a small one; the limit is in
    // KiB, 64 × 1024 = 65536.
    std::printf("  %-48s %10.1f MiB | goal < 64 MiB %s\n", "server memory at 128 clients, SQLite", peak / 1024.0,
                peak >= 0 && peak < 64 * 1024 ? "met" : "NOT MET");
    return 0;
}
