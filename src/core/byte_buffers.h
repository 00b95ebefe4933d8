#pragma once
// Byte buffers and their Base64 text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The bytes of a followed by those of b; empty when both are empty.
QByteArray join_byte_buffers(const QByteArray& a, const QByteArray& b);
// Standard Base64 alphabet with "=" padding; empty input gives the empty text.
QString base64_encode(QByteArrayView buffer);
