#pragma once
// Salted slow hashes (PBKDF2-HMAC-SHA256) for operator, manager and card passwords.
#include <QString>

QString hash_password(const QString& password);
bool password_matches(const QString& password, const QString& stored_hash);
bool is_password_hash(const QString& text);

// The parts, for a file format that keeps salt and key apart: a fresh 16-byte salt, the 32-byte key,
// and a comparison of two keys that takes the same time wherever they differ.
QByteArray new_password_salt();
QByteArray derive_password_key(const QString& password, const QByteArray& salt, int iterations);
bool same_password_key(const QByteArray& a, const QByteArray& b);
