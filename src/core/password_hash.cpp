#include "core/password_hash.h"

#include "core/byte_buffers.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace {
constexpr int kIterations = 20000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;
const QString kScheme = QStringLiteral("pbkdf2");

QString hash_text(int iterations, const QByteArray& salt, const QByteArray& key) {
    return QStringList{kScheme, QString::number(iterations), base64_encode(salt), base64_encode(key)}.join(u'$');
}

struct HashParts {
    int iterations = 0;
    QByteArray salt, key;
};

std::optional<HashParts> hash_parts(const QString& text) {
    const QStringList parts = text.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kIterations)
        return std::nullopt;
    return HashParts{iterations, QByteArray::fromBase64(parts[2].toLatin1()), QByteArray::fromBase64(parts[3].toLatin1())};
}
} // namespace

QByteArray new_password_salt() {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

// PBKDF2-HMAC-SHA256 with one block: the key is as long as the hash.
QByteArray derive_password_key(const QString& password, const QByteArray& salt, int iterations) {
    static_assert(kKeyBytes == 32);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray block = mac.result();
    QByteArray key = block;
    for (int round = 1; round < iterations; ++round) {
        mac.reset();
        mac.addData(block);
        block = mac.result();
        for (int i = 0; i < kKeyBytes; ++i)
            key[i] = char(key[i] ^ block[i]);
    }
    return key;
}

bool same_password_key(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString hash_password(const QString& password) {
    const QByteArray salt = new_password_salt();
    return hash_text(kIterations, salt, derive_password_key(password, salt, kIterations));
}

bool is_password_hash(const QString& text) {
    const QStringList parts = text.split(u'$');
    return parts.size() == 4 && parts[0] == kScheme;
}

bool is_current_password_hash(const QString& text) {
    const auto parts = hash_parts(text);
    return parts && parts->iterations == kIterations && parts->salt.size() == kSaltBytes && parts->key.size() == kKeyBytes &&
           text == hash_text(parts->iterations, parts->salt, parts->key);
}

bool password_matches(const QString& password, const QString& stored_hash) {
    const auto parts = hash_parts(stored_hash);
    return parts && same_password_key(parts->key, derive_password_key(password, parts->salt, parts->iterations));
}
