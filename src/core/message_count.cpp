#include "core/message_count.h"

#include "core/gbk_text.h"

int message_character_count(const QString& text) {
    const QByteArray bytes = to_gbk(text);
    int characters = 0;
    for (qsizetype i = 0; i < bytes.size(); i += quint8(bytes[i]) < 0x80 ? 1 : 2)
        ++characters;
    return characters;
}

int message_count(int characters) { return (characters + kCharactersPerMessage - 1) / kCharactersPerMessage; }

int text_message_count(const QString& text) { return message_count(message_character_count(text)); }

QString message_preview(const QString& signature, const QString& text) {
    return QStringLiteral("【") + signature + QStringLiteral("】") + text + QStringLiteral("退订回复TD");
}
