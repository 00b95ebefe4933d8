#pragma once
// Accepts front desks on a TCP port and cuts their byte streams into frames; the worker pool answers
// them. Each connection has one frame at a worker at a time, so its frames are answered in order.
#include <QHash>
#include <QObject>
#include <QTcpServer>

class Connection;
class WorkerPool;

class Listener : public QObject {
    Q_OBJECT
public:
    Listener(WorkerPool& pool, int idle_timeout_ms, QObject* parent = nullptr);
    bool listen(const QString& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString error() const { return server_.errorString(); }

private:
    friend class Connection;
    void accept_connections();
    // Hands the payload to a worker; the answer comes back on this thread.
    void submit(quint64 connection, QByteArray payload);

    WorkerPool& pool_;
    int idle_timeout_ms_;
    QTcpServer server_;
    quint64 next_id_ = 0;
    QHash<quint64, Connection*> connections_;
};
