// A desk's write beside others' load, on SQLite and on PostgreSQL: the latency of one log-line write
// (p50, p99) alone, while 16 connections log in, while 16 connections check a card's password (and how
// many of those the server answered meanwhile), and beside the largest batch a desk may send (1,000
// log lines, its own time too).
#include "core/password_hash.h"
#include "data/global_objects.h"
#include "data/server_link.h"
#include "protocol/table_definitions.h"
#include "server/dispatcher.h"
#include "server/wire_connection.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {
// A request id of its own for every request, as the front desk gives one.
QByteArray fresh_id() { return QUuid::createUuid().toRfc4122(); }

constexpr int kWrites = 2000;
// One thread each, and each with its own loopback source address, apart from those of the measured
// desk and the batch sender.
constexpr int kHashingDesks = 16;
const QString kScript = QStringLiteral(QELMAR_SOURCE_DIR "/scripts/postgres-cluster.sh");

// Sorts its own copy. With 2000 samples a share of 0.5 reads index 1000 and 0.99 reads index 1980.
// The list must not be empty, as size() - 1 would wrap around.
double at(std::vector<double> millis, double share) {
    std::sort(millis.begin(), millis.end());
    return millis[std::min(millis.size() - 1, size_t(share * double(millis.size())))];
}

struct Store {
    TestServer server;
    QString token;

    // The front desk's link is needed only for the login. It is dropped again afterwards, so the
    // measured traffic comes from the WireConnections alone.
    bool start() {
        disconnect_server();
        server.use_shipped_workers();
        if (!server.start() || !log_in_test_store(server))
            return false;
        token = program_session().token;
        disconnect_server();
        // The card that the password checks ask for. The column holds the hash's text in hex, not
        // the password, so the row has to be made with hash_password.
        return server.insert_row(table_names::members, {QStringLiteral("卡号"), QStringLiteral("卡密码"), kAccountField, kStoreField},
                                 {QStringLiteral("C-1"), QString::fromLatin1(hash_password(QStringLiteral("1234")).toUtf8().toHex()),
                                  program_session().account, program_session().store});
    }
    // Uses the program's current session, not one kept in this object, so a store must be measured
    // before another one logs in.
    QString text(int command, const NamedFields& values) const {
        return request_text(program_session(), command, values);
    }
    std::optional<WireValues> send(const QString& request, const QString& with, quint32 from) const {
        // The connection is a temporary: it is opened for this one request and gone at the end of
        // the statement. A login passes an empty `with`, as it has no token to show yet.
        return WireConnection(server.port(), from).exchange(make_request_packet(request, with, fresh_id()));
    }
};

// The write's times in milliseconds, one after another on one kept connection.
std::vector<double> write_times(const Store& store, int* failures) {
    WireConnection desk(store.server.port(), INADDR_LOOPBACK + 1);
    std::vector<double> millis;
    for (int i = 0; i < kWrites; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = reply_ok(desk.exchange(make_request_packet(log_line(QStringLiteral("写")), store.token, fresh_id())));
        // A failed write keeps its time in the list as well as being counted, so there are always
        // 2000 samples.
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        *failures += !ok;
    }
    return millis;
}

// The writes while every hashing desk repeats its request on a fresh connection from its own address.
std::vector<double> write_times_beside(const Store& store, const std::function<bool(quint32)>& hashing, int* answered,
                                       int* failures) {
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::vector<std::thread> desks;
    // `from` is copied into each thread because `i` changes while the threads run; everything else
    // is shared by reference and must outlive them.
    for (int i = 0; i < kHashingDesks; ++i)
        desks.emplace_back([&, from = quint32(INADDR_LOOPBACK + 10 + i)] {
            while (!stop)
                done += hashing(from);
        });
    // Holds the writes back until the desks together have had 16 good answers, so the first write
    // already meets a running load. A refused request adds 0.
    while (done < kHashingDesks)
        std::this_thread::yield();
    // Answers from before the writes are taken off: 18 before and 518 after give 500 answered
    // meanwhile.
    const int before = done;
    const std::vector<double> millis = write_times(store, failures);
    *answered = done - before;
    // The threads use `stop`, `done` and `hashing` by reference, so all of them must be joined
    // before this function returns.
    stop = true;
    for (std::thread& desk : desks)
        desk.join();
    return millis;
}

// The default of -1 means that no answers were counted and leaves the remark out, while a real
// count of 0 is still printed.
void report(const char* backend, const char* what, const std::vector<double>& millis, int failures, int answered = -1) {
    std::printf("  %-11s %-44s p50 %7.2f ms  p99 %7.2f ms  failures %d", backend, what, at(millis, 0.5), at(millis, 0.99),
                failures);
    if (answered >= 0)
        std::printf("  (%d answered meanwhile)", answered);
    std::printf("\n");
}

// The writes while another connection sends the largest batch, one after another; `batch_millis` gets
// the batches' times.
std::vector<double> write_times_beside_batches(const Store& store, std::vector<double>* batch_millis, int* failures) {
    // The texts are built once; only the packet around them, with its fresh request id, is made
    // for every batch.
    QStringList texts;
    for (qsizetype i = 0; i < kMaxBatchTexts; ++i)
        texts << log_line(QStringLiteral("批%1").arg(i));
    std::atomic<bool> stop{false};
    std::thread batches([&] {
        WireConnection connection(store.server.port(), INADDR_LOOPBACK + 2);
        // `stop` is looked at between batches only, so a batch under way when the writes end is
        // finished and its time kept.
        while (!stop) {
            QElapsedTimer timer;
            timer.start();
            *failures += !reply_ok(connection.exchange(make_batch_packet(texts, store.token, fresh_id())));
            batch_millis->push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    });
    const std::vector<double> millis = write_times(store, failures);
    stop = true;
    // The caller reads batch_millis next, which is sound only once the thread that fills it has
    // ended.
    batches.join();
    return millis;
}

void measure(const char* backend, const Store& store) {
    int failures = 0, answered = 0;
    report(backend, "write alone", write_times(store, &failures), failures);
    const auto login = [&](quint32 from) {
        const QString request = store.text(command::login, {{QStringLiteral("用户名"), QStringLiteral("boss")},
                                                            {QStringLiteral("密码"), QStringLiteral("pw123")}});
        return reply_ok(store.send(request, {}, from));
    };
    // write_times adds to the counter and never clears it, so it is set back before each measure.
    failures = 0;
    const auto beside_logins = write_times_beside(store, login, &answered, &failures);
    report(backend, "write while 16 connections log in", beside_logins, failures, answered);
    const auto card_check = [&](quint32 from) {
        // The password travels as the hex of its plain bytes, "1234" becoming "31323334", while
        // the stored value is a hash; the server has to hash to compare them.
        const QString request = store.text(command::check_card_password,
                                           {{QStringLiteral("卡号"), QStringLiteral("C-1")},
                                            {QStringLiteral("卡片密码"), QString::fromLatin1(QByteArray("1234").toHex())}});
        return reply_ok(store.send(request, store.token, from));
    };
    failures = 0;
    const auto beside_checks = write_times_beside(store, card_check, &answered, &failures);
    report(backend, "write while 16 card-password checks run", beside_checks, failures, answered);
    failures = 0;
    std::vector<double> batch_millis;
    const auto beside_batches = write_times_beside_batches(store, &batch_millis, &failures);
    report(backend, "write beside batches of 1,000 log lines", beside_batches, failures);
    report(backend, "the batch of 1,000 log lines itself", batch_millis, 0);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::printf("qelmar beside-writes bench: a desk's write beside %d hashing desks or the largest batch, %d writes a "
                "measure\n",
                kHashingDesks, kWrites);
    Store sqlite;
    if (!sqlite.start()) {
        std::fprintf(stderr, "cannot start the SQLite store server\n");
        return 1;
    }
    measure("SQLite", sqlite);

    QTemporaryDir cluster;
    QProcess script;
    script.start(QStringLiteral("bash"), {kScript, QStringLiteral("start"), cluster.path()});
    if (!script.waitForFinished(60000) || script.exitCode() != 0) {
        std::fprintf(stderr, "cannot start the PostgreSQL cluster\n");
        return 1;
    }
    // Set only now, after the SQLite store was built and measured, and before the PostgreSQL store
    // is constructed.
    qputenv("QELMAR_TEST_PG_PORT", script.readAllStandardOutput().trimmed());
    int status = 0;
    {
        // The block destroys this store before the script stops the cluster beneath it. A failed
        // start is only noted in `status`, so the cluster is stopped in that case too.
        Store postgres;
        if (postgres.start())
            measure("PostgreSQL", postgres);
        else
            status = 1;
    }
    QProcess::execute(QStringLiteral("bash"), {kScript, QStringLiteral("stop"), cluster.path()});
    if (status)
        std::fprintf(stderr, "cannot start the PostgreSQL store server\n");
    return status;
}
