#pragma once
// Starts the real qelmar-server on a free loopback port with a fresh SQLite file, and points the
// front desk's settings at it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class TestServer {
public:
    TestServer();
    ~TestServer();
    bool start();
    void stop();
    quint16 port() const { return port_; }
    QString database_path() const { return dir_.filePath(QStringLiteral("server.sqlite")); }
    QString folder() const { return dir_.path(); }
    QProcessEnvironment environment() const;
    // Runs `qelmar-server add-staff` against the same database.
    bool add_staff(const QString& account, const QString& store, const QString& user, const QString& name,
                   const QString& post, const QString& password) const;
    // Rows of a table as text, read straight from the server's SQLite file.
    QList<QStringList> rows(const QString& table, const QStringList& fields) const;
    // Adds a row straight into the server's SQLite file (fixtures the front desk cannot write).
    bool insert_row(const QString& table, const QStringList& fields, const QStringList& values) const;
    // Points this process's front-desk settings (host, port, data folder) at the server and a temp folder.
    void point_client_here() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

// Logs the front desk in as a fresh store's manager: staff row on the server, identity and session set.
bool log_in_test_store(TestServer& server, const QString& account = QStringLiteral("acct1"),
                       const QString& store = QStringLiteral("总店"));
