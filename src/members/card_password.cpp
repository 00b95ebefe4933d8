#include "members/card_password.h"

#include "core/password_hash.h"

#include <QByteArray>

QString card_password_text(const QString& typed_password) {
    if (typed_password.isEmpty())
        return {};
    return QString::fromLatin1(hash_password(typed_password).toUtf8().toHex());
}

bool card_password_matches(const QString& typed_password, const QString& stored_text) {
    return password_matches(typed_password, QString::fromUtf8(QByteArray::fromHex(stored_text.toLatin1())));
}
