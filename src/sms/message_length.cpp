#include "sms/message_length.h"

QString message_length_hint(const QString& preview) {
    const int characters = message_character_count(preview);
    return QStringLiteral("67字为一条，您已编辑") + QString::number(characters) + QStringLiteral("个字，计数")
        + QString::number(message_count(characters)) + QStringLiteral("条");
}
