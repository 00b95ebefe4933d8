#pragma once
// How many text messages a text is charged as: the gateway counts characters of the GBK text, 67 to
// a message. The front desk's count and the store server's charge are both this one.
#include <QString>

constexpr int kCharactersPerMessage = 67;

// Characters of the text's GBK bytes: a byte below 0x80 is one, a byte from 0x80 starts a two-byte one.
int message_character_count(const QString& text);
// Messages for that many characters: 0 for none, one more for every started 67.
int message_count(int characters);
// Messages the text is charged as.
int text_message_count(const QString& text);
// "【" signature "】" text "退订回复TD": what the gateway sends.
QString message_preview(const QString& signature, const QString& text);
