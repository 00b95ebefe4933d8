#pragma once
// Byte buffers, their big-endian counts and their Base64 text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The bytes of a followed by those of b; empty when both are empty.
QByteArray join_byte_buffers(const QByteArray& a, const QByteArray& b);
// Appends value as four big-endian bytes.
void put_u32(QByteArray& out, quint32 value);
// The big-endian value of the four bytes at bytes; the caller checks that four are there.
quint32 get_u32(const char* bytes);
// Standard Base64 alphabet with "=" padding; empty input gives the empty text.
QString base64_encode(QByteArrayView buffer);
