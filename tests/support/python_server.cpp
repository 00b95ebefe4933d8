/*
 * Runs a script as a child process and takes the first line it prints as the port that url()
 * builds on.
 */
#include "python_server.h"

#include "qt_app.h"

#include <QDeadlineTimer>

bool PythonServer::start(const QString& script, const QStringList& arguments) {
    test_application();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(QELMAR_SOURCE_DIR "/tests/support/") + script} + arguments);
    if (!process_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(10000);
    // The wait is repeated because output can arrive before its newline does; it ends early when
    // the script exits.
    while (!process_.canReadLine() && !deadline.hasExpired())
        if (!process_.waitForReadyRead(int(deadline.remainingTime())))
            break;
    bool ok = false;
    // An empty or non-numeric line leaves ok false, so start() fails.
    port_ = process_.readLine().trimmed().toInt(&ok);
    return ok && port_ > 0;
}

QString PythonServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

PythonServer::~PythonServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}
