#include "core/byte_buffers.h"

QByteArray join_byte_buffers(const QByteArray& a, const QByteArray& b) {
    return a + b;
}

QString base64_encode(QByteArrayView buffer) {
    return QString::fromLatin1(buffer.toByteArray().toBase64());
}
