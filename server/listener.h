#pragma once
// Accepts front desks on a TCP port, cuts their byte streams into frames and answers each request.
#include <QObject>
#include <QTcpServer>

class Storage;

class Listener : public QObject {
    Q_OBJECT
public:
    Listener(Storage& storage, QObject* parent = nullptr);
    bool listen(const QString& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString error() const { return server_.errorString(); }

private:
    void accept_connections();

    Storage& storage_;
    QTcpServer server_;
};
