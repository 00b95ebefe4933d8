#include "core/password_hash.h"

#include "core/byte_buffers.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kIterations = 20000;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2");

} // namespace

QByteArray new_password_salt() {
    QByteArray salt(16, Qt::Uninitialized);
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
    return QStringList{kScheme, QString::number(kIterations), base64_encode(salt),
                       base64_encode(derive_password_key(password, salt, kIterations))}
        .join(u'$');
}

bool is_password_hash(const QString& text) {
    const QStringList parts = text.split(u'$');
    return parts.size() == 4 && parts[0] == kScheme;
}

bool password_matches(const QString& password, const QString& stored_hash) {
    if (!is_password_hash(stored_hash))
        return false;
    const QStringList parts = stored_hash.split(u'$');
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return same_password_key(expected,
                             derive_password_key(password, QByteArray::fromBase64(parts[2].toLatin1()), iterations));
}
