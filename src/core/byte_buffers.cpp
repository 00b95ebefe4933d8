/*
 * Joins buffers, packs counts in a byte order independent of the machine, and makes Base64 text.
 */
#include "core/byte_buffers.h"

#include <QtEndian>

QByteArray join_byte_buffers(const QByteArray& a, const QByteArray& b) {
    return a + b;
}

// 258 is appended as 00 00 01 02.
void put_u32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

quint32 get_u32(const char* bytes) { return qFromBigEndian<quint32>(bytes); }

QString base64_encode(QByteArrayView buffer) {
    return QString::fromLatin1(buffer.toByteArray().toBase64());
}
