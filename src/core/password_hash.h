#pragma once
// Salted slow hashes (PBKDF2-HMAC-SHA256) for operator, manager and card passwords.
#include <QString>

// A fresh hash at the one round count every hash is made with.
QString hash_password(const QString& password);
// A hash of more rounds than that never matches: whoever wrote it cannot make a check cost more.
bool password_matches(const QString& password, const QString& stored_hash);
bool is_password_hash(const QString& text);
// Made exactly as hash_password makes it (its rounds, salt and key sizes): the only hash taken in.
bool is_current_password_hash(const QString& text);

// The parts, for a file format that keeps salt and key apart: a fresh 16-byte salt, the 32-byte key,
// and a comparison of two keys that takes the same time wherever they differ.
QByteArray new_password_salt();
QByteArray derive_password_key(const QString& password, const QByteArray& salt, int iterations);
bool same_password_key(const QByteArray& a, const QByteArray& b);
