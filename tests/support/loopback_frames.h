#pragma once
// Blocking loopback socket steps shared by the relays of the link tests: connect, send whole, and read
// one frame of the wire (a 4-byte big-endian length, then the body).
#include <QByteArray>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A connected socket, or -1 when nothing listens on the port.
inline int connect_loopback(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool send_all(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

inline bool send_all(int fd, const QByteArray& bytes) { return send_all(fd, bytes.constData(), bytes.size()); }

// One whole frame, its length prefix included; empty when the peer closed first.
inline QByteArray read_frame(int fd) {
    char header[4];
    if (::recv(fd, header, 4, MSG_WAITALL) != 4)
        return {};
    QByteArray body(qFromBigEndian<quint32>(header), '\0');
    if (::recv(fd, body.data(), body.size(), MSG_WAITALL) != body.size())
        return {};
    return QByteArray(header, 4) + body;
}
