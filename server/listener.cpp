/*
 * Runs the TCP side of the server on the listener's thread: bytes from each socket gather in a
 * frame reader, whole payloads go to the worker pool, and replies come back through the event loop
 * to be written. A connection is known to the workers by its id alone, looked up again when the
 * answer arrives. Answering one frame is what releases the next.
 */
#include "server/listener.h"

#include "protocol/wire_codec.h"
#include "server/worker_pool.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A burst of front desks connecting at once waits in the kernel instead of being dropped.
constexpr int kListenBacklog = 1024;
} // namespace

// One front desk's connection: frames in, replies out. Bad input closes only this connection.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, quint64 id, Listener& listener)
        : QObject(socket), socket_(socket), id_(id), listener_(listener) {
        listener_.connections_.insert(id_, this);
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        idle_.setSingleShot(true);
        idle_.setInterval(listener_.idle_timeout_ms_);
        connect(&idle_, &QTimer::timeout, this, [this] {
            // A slow worker does not count as idleness: while a frame is out, the timer is simply
            // started again.
            if (busy_)
                idle_.start();
            else
                drop(QStringLiteral("idle time-out"));
        });
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::read);
        // Deleting the socket also deletes this object, its child, whose destructor takes the id
        // out of the listener's map.
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        idle_.start();
    }
    ~Connection() override { listener_.connections_.remove(id_); }

    void answered(const QByteArray& reply_frame, const QString& drop_reason) {
        busy_ = false;
        // deleteLater leaves a dropped connection in the map until the event loop runs, so an
        // answer can still reach it here.
        if (dropped_)
            return;
        if (!drop_reason.isEmpty()) {
            drop(drop_reason);
            return;
        }
        socket_->write(reply_frame);
        socket_->flush();
        idle_.start();
        // Frames already buffered raise no further readyRead: if two arrive in one read, the
        // second is handed on here, after the first one's reply.
        hand_on();
    }

private:
    void read() {
        idle_.start();
        reader_.append(socket_->readAll());
        hand_on();
    }

    // The next whole frame goes to a worker once the one before it is answered.
    void hand_on() {
        if (busy_ || dropped_)
            return;
        if (auto payload = reader_.next()) {
            busy_ = true;
            listener_.submit(id_, std::move(*payload));
        } else if (reader_.failed()) {
            drop(QStringLiteral("oversized frame"));
        }
    }

    void drop(const QString& why) {
        qWarning().noquote() << "closing connection from" << socket_->peerAddress().toString() << ":" << why;
        // Set before abort(), which can emit disconnected at once.
        dropped_ = true;
        idle_.stop();
        socket_->abort();
        socket_->deleteLater();
    }

    QTcpSocket* socket_;
    quint64 id_;
    Listener& listener_;
    FrameReader reader_;
    QTimer idle_;
    bool busy_ = false;
    bool dropped_ = false;
};

Listener::Listener(WorkerPool& pool, int idle_timeout_ms, QObject* parent)
    : QObject(parent), pool_(pool), idle_timeout_ms_(idle_timeout_ms) {
    server_.setListenBacklogSize(kListenBacklog);
    connect(&server_, &QTcpServer::newConnection, this, &Listener::accept_connections);
}

// Port 0 lets the system choose a free port, which port() then reports.
bool Listener::listen(const QString& address, quint16 port) { return server_.listen(QHostAddress(address), port); }

void Listener::accept_connections() {
    // Ids count up from 1 and are not reused, so a late answer cannot reach a newer connection.
    while (QTcpSocket* socket = server_.nextPendingConnection())
        new Connection(socket, ++next_id_, *this);
}

// The answer is posted back to this thread; a connection closed meanwhile is no longer found.
void Listener::submit(quint64 connection, QByteArray payload) {
    pool_.submit(std::move(payload), [this, connection](const QByteArray& reply_frame, const QString& drop_reason) {
        QMetaObject::invokeMethod(
            this,
            [this, connection, reply_frame, drop_reason] {
                if (Connection* open = connections_.value(connection))
                    open->answered(reply_frame, drop_reason);
            },
            Qt::QueuedConnection);
    });
}
