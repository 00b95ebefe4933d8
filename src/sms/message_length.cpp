#include "sms/message_length.h"

#include "core/gbk_text.h"

QString message_preview(const QString& signature, const QString& text) {
    return QStringLiteral("【") + signature + QStringLiteral("】") + text + QStringLiteral("退订回复TD");
}

int message_character_count(const QString& preview) {
    const QByteArray bytes = to_gbk(preview);
    int characters = 0;
    for (qsizetype i = 0; i < bytes.size(); i += quint8(bytes[i]) < 0x80 ? 1 : 2)
        ++characters;
    return characters;
}

int message_count(int characters) {
    return (characters + kCharactersPerMessage - 1) / kCharactersPerMessage;
}

QString message_length_hint(const QString& preview) {
    const int characters = message_character_count(preview);
    return QStringLiteral("67字为一条，您已编辑") + QString::number(characters) + QStringLiteral("个字，计数")
        + QString::number(message_count(characters)) + QStringLiteral("条");
}
