/*
 * Runs the real server as a child process on a database of its own and lets tests reach it from
 * both sides. start() makes the PostgreSQL database if one is in use, launches the program and
 * learns the port from its first output line; point_client_here() then hands that port to the
 * client code. Table helpers go through run(), which opens the same database without the server,
 * and the command-line tools run as further processes under the same environment(). The free
 * functions at the end share program_session() and need a started server before they log in.
 */
#include "support/test_server.h"

#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/server_link.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// The server and the direct connections of run() use this one role, so the server's database
// belongs to the role it connects as.
const QString kPgUser = QStringLiteral("qelmar");

// Quoting keeps a table or field name exactly as spelt; PostgreSQL would fold a bare one to lower
// case. The name must hold no double quote, as none is escaped.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// The multi-threaded libfaketime of Debian's faketime package, under the machine's multiarch folder.
QString faketime_library() {
    for (const QFileInfo& folder : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString library = folder.filePath() + QStringLiteral("/faketime/libfaketimeMT.so.1");
        if (QFileInfo::exists(library))
            return library;
    }
    return {};
}
} // namespace

// An unset or non-numeric variable reads as 0, which postgres() takes to mean SQLite. Only a name
// is picked here, 7 letters plus 32 hex digits and so within PostgreSQL's 63-byte limit; start()
// creates the database.
TestServer::TestServer() : pg_port_(qEnvironmentVariableIntValue("QELMAR_TEST_PG_PORT")) {
    if (postgres())
        pg_database_ = QStringLiteral("qelmar_") + QUuid::createUuid().toString(QUuid::Id128);
}

TestServer::~TestServer() {
    // The server goes first so that it no longer uses the database when it is dropped. The temp
    // folder outlives both, since dir_ is the first member and is destroyed last.
    stop();
    drop_database();
}

// Built afresh for each process, so a clock set later reaches the next start() or tool run.
// Inserting replaces inherited values, which matters after point_client_here() has put the
// client's config and port into this process's own environment.
QProcessEnvironment TestServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QELMAR_CONFIG"), dir_.filePath(QStringLiteral("server.conf")));
    // Port 0 lets the system pick a free one, so servers running side by side don't collide.
    env.insert(QStringLiteral("QELMAR_SERVER_PORT"), QStringLiteral("0"));
    env.insert(QStringLiteral("QELMAR_SERVER_LISTEN"), QStringLiteral("127.0.0.1"));
    // Many test servers run at once: a few workers each keep their database connections within the
    // cluster's limit, whatever the machine's core count (a test that wants more sets the variable).
    if (!shipped_workers_ && !env.contains(QStringLiteral("QELMAR_SERVER_WORKERS")))
        env.insert(QStringLiteral("QELMAR_SERVER_WORKERS"), QStringLiteral("2"));
    // The "@" makes the faked clock run on from the start time instead of standing still. The
    // monotonic clock stays real, so timers and timeouts measured on it are not shifted.
    if (!clock_start_.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), faketime_library());
        env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@") + clock_start_);
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    }
    if (postgres()) {
        env.insert(QStringLiteral("QELMAR_SERVER_DRIVER"), QStringLiteral("QPSQL"));
        env.insert(QStringLiteral("QELMAR_SERVER_PG_HOST"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("QELMAR_SERVER_PG_PORT"), QString::number(pg_port_));
        env.insert(QStringLiteral("QELMAR_SERVER_PG_DATABASE"), pg_database_);
        env.insert(QStringLiteral("QELMAR_SERVER_PG_USER"), kPgUser);
    } else {
        env.insert(QStringLiteral("QELMAR_SERVER_DRIVER"), QStringLiteral("QSQLITE"));
        env.insert(QStringLiteral("QELMAR_SERVER_DATABASE"), dir_.filePath(QStringLiteral("server.sqlite")));
    }
    return env;
}

// Connects to the "postgres" database because the new one does not exist yet to connect to.
bool TestServer::create_database() const {
    return run(QStringLiteral("CREATE DATABASE %1").arg(quoted(pg_database_)), {}, 0, nullptr,
               QStringLiteral("postgres"));
}

void TestServer::drop_database() const {
    // PostgreSQL refuses to drop the database one is connected to, hence "postgres" again; FORCE
    // ends sessions still open on it.
    if (database_made_)
        run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(pg_database_)), {}, 0, nullptr,
            QStringLiteral("postgres"));
}

// Can be called again after stop(): database_made_ keeps the data in place, but the port may
// differ, so the client must be pointed at the server anew.
bool TestServer::start() {
    if (postgres() && !database_made_) {
        if (!create_database())
            return false;
        database_made_ = true;
    }
    process_.setProcessEnvironment(environment());
    // Errors show up in the test's own output, while standard output stays piped for the port
    // line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QELMAR_SERVER_PATH), {});
    if (!process_.waitForStarted(5000))
        return false;
    QByteArray out;
    // The line may arrive in pieces, so they are gathered up to the newline. The 10 seconds apply
    // to each wait, not to the whole loop.
    while (!out.contains('\n')) {
        if (!process_.waitForReadyRead(10000))
            return false;
        out += process_.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("listening on "))
        return false;
    // 13 is the length of "listening on ", so "listening on 40123" gives 40123. Text that is no
    // number gives 0, which counts as a failed start.
    port_ = quint16(line.mid(13).toUInt());
    return port_ != 0;
}

// Asks first and kills after 3 seconds. Does nothing when no process runs, so a test may stop the
// server before the destructor does.
void TestServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

bool TestServer::run_tool(const QStringList& arguments, const QByteArray& input) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral(QELMAR_SERVER_PATH), arguments);
    if (!tool.waitForStarted(5000))
        return false;
    tool.write(input);
    // Closing the channel gives the tool an end of input, without which one that reads to the end
    // would wait until the timeout.
    tool.closeWriteChannel();
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool TestServer::add_staff(const QString& account, const QString& store, const QString& user, const QString& name,
                           const QString& post, const QString& password) const {
    return run_tool({QStringLiteral("add-staff"), account, store, user, name, post}, password.toUtf8() + "\n");
}

bool TestServer::add_sms_quota(const QString& account, const QString& store, const QString& added) const {
    return run_tool({QStringLiteral("sms-quota"), account, store, added});
}

// Returns false when the connection or the statement fails. `columns` must match the SELECT list,
// as only that many values are copied per row; an SQL NULL comes out as an empty text.
bool TestServer::run(const QString& sql, const QStringList& binds, int columns, QList<QStringList>* rows,
                     const QString& database) const {
    const QString name = QStringLiteral("inspect-") + QUuid::createUuid().toString();
    bool done = false;
    {
        // This inner block ends the lives of `db` and `query` before removeDatabase(), which needs
        // the connection to be out of use. The random name keeps it apart from the program's other
        // connections.
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                    name);
        if (postgres()) {
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(pg_port_);
            db.setUserName(kPgUser);
            db.setDatabaseName(database.isEmpty() ? pg_database_ : database);
        } else {
            db.setDatabaseName(dir_.filePath(QStringLiteral("server.sqlite")));
        }
        if (db.open()) {
            QSqlQuery query(db);
            if (binds.isEmpty()) {
                done = query.exec(sql); // PostgreSQL cannot prepare CREATE DATABASE
            } else {
                query.prepare(sql);
                for (const QString& value : binds)
                    query.addBindValue(value);
                done = query.exec();
            }
            if (!done)
                qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            while (rows && query.next()) {
                QStringList row;
                for (int i = 0; i < columns; ++i)
                    row << query.value(i).toString();
                *rows << row;
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Needs a table with an _id column, which fixes the row order. A failed query gives an empty list,
// just like an empty table.
QList<QStringList> TestServer::rows(const QString& table, const QStringList& fields) const {
    QStringList names;
    for (const QString& field : fields)
        names << quoted(field);
    QList<QStringList> result;
    run(QStringLiteral("SELECT %1 FROM %2 ORDER BY _id").arg(names.join(u','), quoted(table)), {}, int(fields.size()),
        &result);
    return result;
}

bool TestServer::insert_row(const QString& table, const QStringList& fields, const QStringList& values) const {
    return insert_rows(table, fields, {values});
}

// Splits the rows so that no statement carries too many bound values: 450 rows go as 200, 200 and
// 50. Each statement runs on its own connection, so earlier chunks stay when a later one fails.
// Every row needs one value per field, in field order.
bool TestServer::insert_rows(const QString& table, const QStringList& fields, const QList<QStringList>& rows) const {
    constexpr int kRowsPerStatement = 200;
    QStringList names;
    for (const QString& field : fields)
        names << quoted(field);
    const QString marks = QStringLiteral("(") + QStringList(fields.size(), QStringLiteral("?")).join(u',') + u')';
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const QList<QStringList> chunk = rows.mid(first, kRowsPerStatement);
        QStringList binds;
        for (const QStringList& row : chunk)
            for (const QString& value : row)
                binds << (value.isNull() ? QStringLiteral("") : value); // the columns are NOT NULL
        if (!run(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(quoted(table), names.join(u','))
                     + QStringList(chunk.size(), marks).join(u','),
                 binds))
            return false;
    }
    return true;
}

bool TestServer::clear_table(const QString& table) const {
    return run(QStringLiteral("DELETE FROM %1").arg(quoted(table)), {});
}

// Call after start(), since port_ is 0 until then. The variables hold for the whole process, so
// the last server pointed at wins.
void TestServer::point_client_here() const {
    qputenv("QELMAR_CONFIG", dir_.filePath(QStringLiteral("client.conf")).toLocal8Bit());
    qputenv("QELMAR_SERVER_HOST", "127.0.0.1");
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(port_));
    qputenv("QELMAR_DATA_FOLDER", dir_.filePath(QStringLiteral("systemk")).toLocal8Bit());
    qputenv("QELMAR_PROGRAM_FOLDER", dir_.filePath(QStringLiteral("program")).toLocal8Bit());
}

StoreSession& use_test_store(const TestServer& server, const QString& account, const QString& store) {
    server.point_client_here();
    StoreSession& session = program_session();
    // Assigned in place, so references to the program's session stay valid while its old token and
    // flags are cleared.
    session = StoreSession{};
    session.account = account;
    session.store = store;
    return session;
}

bool log_in_test_store(TestServer& server, const QString& account, const QString& store) {
    if (!server.add_staff(account, store, QStringLiteral("boss"), QStringLiteral("老板"), QStringLiteral("管理"),
                          QStringLiteral("pw123")))
        return false;
    StoreSession& session = use_test_store(server, account, store);
    const auto reply = request_record_set(
        session, command::login, {{QStringLiteral("用户名"), QStringLiteral("boss")}, {QStringLiteral("密码"), QStringLiteral("pw123")}});
    // The session was reset just before, so a token found here comes from this login.
    return reply && !reply->field(QStringLiteral("姓名")).isEmpty() && !session.token.isEmpty();
}

Result<RecordSet> approve_manager(const QString& password) {
    return request_record_set(program_session(), command::manager_check, {{QStringLiteral("管理密码"), password}});
}

SyncReport replay_with_approval(const QString& password, int& asked) {
    program_session().offline = false;
    disconnect_server();
    return synchronise_offline_queue(program_session(), [&] {
        // Counted before the answer is known, so refusals count too. `asked` is added to, never
        // reset; the caller sets its start value.
        ++asked;
        const auto reply = approve_manager(password);
        return reply && !reply->field(QStringLiteral("姓名")).isEmpty();
    });
}

// Account and store fall back separately. For acct1 and 总店 the third field is "acct1总店操作日志表".
QString log_line(const QString& action, const QString& amount, const QString& account, const QString& store) {
    const QString a = account.isEmpty() ? program_session().account : account;
    const QString s = store.isEmpty() ? program_session().store : store;
    return build_request_text(command::add_log_line,
                              {a, s, a + s + QStringLiteral("操作日志表"), QStringLiteral("2026年12月31日10时00分00秒"),
                               action, amount, QStringLiteral("老板"), QStringLiteral("系统"), a, s});
}

bool open_test_store(TestServer& server) {
    // The order matters: login needs the server's port, and it also sets the data folder variable
    // before the folders and tables are made.
    if (!server.start() || !log_in_test_store(server) || !ensure_data_folders() || !define_local_tables())
        return false;
    // Set after the login, which replaces the whole session.
    program_session().operator_name = QStringLiteral("老板");
    return true;
}
