#pragma once
// A Python test server on loopback, run by the test itself: the script prints its port as its first
// line; the process is killed when the object goes.
#include <QProcess>
#include <QString>
#include <QStringList>

class PythonServer {
public:
    // Runs tests/support/<script> with the arguments under Debian's /usr/bin/python3 (the one the
    // python3-* packages serve); false when no port came within 10 s.
    bool start(const QString& script, const QStringList& arguments = {});
    int port() const { return port_; }
    QString url(const QString& path) const;
    ~PythonServer();

private:
    QProcess process_;
    int port_ = 0;
};
