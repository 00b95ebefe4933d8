#include "core/password_hash.h"

#include <gtest/gtest.h>

// Keys already stored in staff tables and local files must keep matching, so the derivation is held
// to independent PBKDF2-HMAC-SHA256 results.
TEST(PasswordKey, EqualsPbkdf2HmacSha256) {
    struct Case {
        QString password;
        QByteArray salt;
        int iterations;
        QByteArray key_hex;
    };
    const Case cases[] = {
        {QStringLiteral("passwd"), "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
        {QStringLiteral("管理密码"), QByteArray("\x01\x02salt", 6), 20000,
         "f0206bd043b4acbbdd69f6f134b399277ed69cfbc5b06eefc2478bc315e32dc9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derive_password_key(c.password, c.salt, c.iterations).toHex(), c.key_hex) << c.iterations;
}

TEST(PasswordHash, MatchesOnlyItsOwnPassword) {
    const QString stored = hash_password(QStringLiteral("pw123"));
    EXPECT_TRUE(is_password_hash(stored));
    EXPECT_TRUE(password_matches(QStringLiteral("pw123"), stored));
    EXPECT_FALSE(password_matches(QStringLiteral("pw124"), stored));
    EXPECT_NE(hash_password(QStringLiteral("pw123")), stored); // a fresh salt each time
}
