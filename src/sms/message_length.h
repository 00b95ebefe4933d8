#pragma once
// How many text messages a text is charged as: the gateway counts characters of the GBK text, 67 to
// a message.
#include <QString>

constexpr int kCharactersPerMessage = 67;

// "【" signature "】" text "退订回复TD": what the gateway sends.
QString message_preview(const QString& signature, const QString& text);
// Characters of the text's GBK bytes: a byte below 0x80 is one, a byte from 0x80 starts a two-byte one.
int message_character_count(const QString& preview);
// Messages for that many characters: 0 for none, one more for every started 67.
int message_count(int characters);
// "67字为一条，您已编辑" n "个字，计数" count "条"
QString message_length_hint(const QString& preview);
