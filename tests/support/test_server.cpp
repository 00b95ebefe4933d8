#include "support/test_server.h"

#include "data/global_objects.h"
#include "data/server_link.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

TestServer::TestServer() = default;
TestServer::~TestServer() { stop(); }

QProcessEnvironment TestServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QELMAR_CONFIG"), dir_.filePath(QStringLiteral("server.conf")));
    env.insert(QStringLiteral("QELMAR_SERVER_PORT"), QStringLiteral("0"));
    env.insert(QStringLiteral("QELMAR_SERVER_LISTEN"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("QELMAR_SERVER_DRIVER"), QStringLiteral("QSQLITE"));
    env.insert(QStringLiteral("QELMAR_SERVER_DATABASE"), database_path());
    return env;
}

bool TestServer::start() {
    process_.setProcessEnvironment(environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QELMAR_SERVER_PATH), {});
    if (!process_.waitForStarted(5000))
        return false;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!process_.waitForReadyRead(10000))
            return false;
        out += process_.readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("listening on "))
        return false;
    port_ = quint16(line.mid(13).toUInt());
    return port_ != 0;
}

void TestServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

bool TestServer::add_staff(const QString& account, const QString& store, const QString& user, const QString& name,
                           const QString& post, const QString& password) const {
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral(QELMAR_SERVER_PATH), {QStringLiteral("add-staff"), account, store, user, name, post});
    if (!tool.waitForStarted(5000))
        return false;
    tool.write(password.toUtf8() + "\n");
    tool.closeWriteChannel();
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QList<QStringList> TestServer::rows(const QString& table, const QStringList& fields) const {
    const QString name = QStringLiteral("inspect-") + QUuid::createUuid().toString();
    QList<QStringList> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database_path());
        db.open();
        QStringList quoted;
        for (const QString& field : fields)
            quoted << QLatin1Char('"') + field + QLatin1Char('"');
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY _id").arg(quoted.join(u','), table));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < fields.size(); ++i)
                row << query.value(i).toString();
            result << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool TestServer::insert_row(const QString& table, const QStringList& fields, const QStringList& values) const {
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database_path());
        db.open();
        QStringList quoted, marks;
        for (const QString& field : fields) {
            quoted << QLatin1Char('"') + field + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, quoted.join(u','), marks.join(u',')));
        for (const QString& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

void TestServer::point_client_here() const {
    qputenv("QELMAR_CONFIG", dir_.filePath(QStringLiteral("client.conf")).toLocal8Bit());
    qputenv("QELMAR_SERVER_HOST", "127.0.0.1");
    qputenv("QELMAR_SERVER_PORT", QByteArray::number(port_));
    qputenv("QELMAR_DATA_FOLDER", dir_.filePath(QStringLiteral("systemk")).toLocal8Bit());
    qputenv("QELMAR_PROGRAM_FOLDER", dir_.filePath(QStringLiteral("program")).toLocal8Bit());
}

bool log_in_test_store(TestServer& server, const QString& account, const QString& store) {
    if (!server.add_staff(account, store, QStringLiteral("boss"), QStringLiteral("老板"), QStringLiteral("管理"),
                          QStringLiteral("pw123")))
        return false;
    server.point_client_here();
    RuntimeValues& values = runtime();
    values.offline_mode = false;
    values.store_account = account;
    values.store_name = store;
    values.session_token.clear();
    const auto reply = request_record_set(
        build_request_text(222, identity_fields() + QStringList{QStringLiteral("boss"), QStringLiteral("pw123")}));
    return reply && !reply->field(QStringLiteral("姓名")).isEmpty() && !values.session_token.isEmpty();
}
