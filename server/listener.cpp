#include "server/listener.h"

#include "core/settings.h"
#include "protocol/wire_codec.h"
#include "server/dispatcher.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {
// One front desk's connection: frames in, replies out. Bad input closes only this connection.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, Storage& storage) : QObject(socket), socket_(socket), storage_(storage) {
        idle_.setSingleShot(true);
        idle_.setInterval(setting_int(QStringLiteral("server/idle_timeout_ms"), 120000));
        connect(&idle_, &QTimer::timeout, this, [this] { drop(QStringLiteral("idle time-out")); });
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        idle_.start();
    }

private:
    void read() {
        idle_.start();
        reader_.append(socket_->readAll());
        while (auto payload = reader_.next()) {
            const auto packet = decode_values(*payload);
            if (!packet) {
                drop(QStringLiteral("malformed frame"));
                return;
            }
            socket_->write(frame_payload(encode_values(handle_packet(storage_, *packet))));
        }
        if (reader_.failed())
            drop(QStringLiteral("oversized frame"));
    }

    void drop(const QString& why) {
        qWarning().noquote() << "closing connection from" << socket_->peerAddress().toString() << ":" << why;
        idle_.stop();
        socket_->abort();
        socket_->deleteLater();
    }

    QTcpSocket* socket_;
    Storage& storage_;
    FrameReader reader_;
    QTimer idle_;
};
} // namespace

Listener::Listener(Storage& storage, QObject* parent) : QObject(parent), storage_(storage) {
    connect(&server_, &QTcpServer::newConnection, this, &Listener::accept_connections);
}

bool Listener::listen(const QString& address, quint16 port) { return server_.listen(QHostAddress(address), port); }

void Listener::accept_connections() {
    while (QTcpSocket* socket = server_.nextPendingConnection())
        new Connection(socket, storage_);
}
