#pragma once
// Salted slow hashes (PBKDF2-HMAC-SHA256) for operator, manager and card passwords.
#include <QString>

QString hash_password(const QString& password);
bool password_matches(const QString& password, const QString& stored_hash);
bool is_password_hash(const QString& text);
