#pragma once
// Starts the real qelmar-server on a free loopback port with a fresh database, and points the
// front desk's settings at it. The database is an SQLite file, or, when QELMAR_TEST_PG_PORT names a
// throwaway PostgreSQL cluster on loopback (scripts/postgres-cluster.sh), a fresh database in it.
#include "core/result.h"
#include "data/data_sync.h"
#include "data/global_objects.h"
#include "protocol/record_set.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class TestServer {
public:
    TestServer();
    ~TestServer();
    bool start();
    void stop();
    quint16 port() const { return port_; }
    qint64 process_id() const { return process_.processId(); }
    QProcessEnvironment environment() const;
    // Runs `qelmar-server` with the arguments (a tool such as add-card-type) against the same database,
    // the input on its standard input; true when it exits with 0.
    bool run_tool(const QStringList& arguments, const QByteArray& input = {}) const;
    // Runs `qelmar-server add-staff` against the same database.
    bool add_staff(const QString& account, const QString& store, const QString& user, const QString& name,
                   const QString& post, const QString& password) const;
    // Runs `qelmar-server sms-quota`: adds to the store's message count.
    bool add_sms_quota(const QString& account, const QString& store, const QString& added) const;
    // The server started after this runs under Debian's libfaketime, its clock starting at `start`
    // ("2026-03-02 10:00:00", local time) and running on from there.
    void set_clock(const QString& start) { clock_start_ = start; }
    // The server started after this runs with the workers it ships with (one per core), not the
    // tests' two; for the benches, which measure the server as shipped.
    void use_shipped_workers() { shipped_workers_ = true; }
    // Rows of a table as text, read straight from the server's database.
    QList<QStringList> rows(const QString& table, const QStringList& fields) const;
    // Adds a row straight into the server's database (fixtures the front desk cannot write).
    bool insert_row(const QString& table, const QStringList& fields, const QStringList& values) const;
    // Many rows in one transaction.
    bool insert_rows(const QString& table, const QStringList& fields, const QList<QStringList>& rows) const;
    bool clear_table(const QString& table) const;
    // Points this process's front-desk settings (host, port, data folder) at the server and a temp folder.
    void point_client_here() const;

private:
    bool postgres() const { return pg_port_ != 0; }
    bool create_database() const;
    void drop_database() const;
    // Runs one statement with bound values on a connection of its own; rows, when asked, get the result.
    bool run(const QString& sql, const QStringList& binds, int columns = 0, QList<QStringList>* rows = nullptr,
             const QString& database = {}) const;

    QTemporaryDir dir_;
    int pg_port_ = 0;
    QString pg_database_;
    bool database_made_ = false;
    QProcess process_;
    quint16 port_ = 0;
    QString clock_start_;
    bool shipped_workers_ = false;
};

// Points the front desk at the server as the given store: the program's session is that store's,
// online, with no server session yet.
StoreSession& use_test_store(const TestServer& server, const QString& account, const QString& store);

// Logs the front desk in as a fresh store's manager: staff row on the server, identity and session set
// in the program's session.
bool log_in_test_store(TestServer& server, const QString& account = QStringLiteral("acct1"),
                       const QString& store = QStringLiteral("总店"));

// The manager check (command 9) with the given password in the program's session; a reply whose 姓名
// is empty means refused.
Result<RecordSet> approve_manager(const QString& password);

// Back online, the offline queue replayed in the program's session, the manager approving with the
// password each time the replay asks; `asked` counts the approvals.
SyncReport replay_with_approval(const QString& password, int& asked);

// The request text of a log line (command 1) of the given store, written at 2026年12月31日10时00分00秒 by
// 老板 as type 系统; the program's session's store when none is given.
QString log_line(const QString& action, const QString& amount = QStringLiteral("0"), const QString& account = {},
                 const QString& store = {});

// The usual start of a test against the server: the server started, the front desk logged in as the
// test store's manager (老板, operator name set) and its local tables made.
bool open_test_store(TestServer& server);
