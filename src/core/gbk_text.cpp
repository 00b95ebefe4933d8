#include "core/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {
// A converter is costly to make; each thread keeps its own, since one is not safe to share.
QStringEncoder& gbk_encoder() {
    thread_local QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder;
}

QStringDecoder& gbk_decoder() {
    thread_local QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder;
}

bool ascii_only(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool ascii_only(QByteArrayView bytes) {
    for (const char c : bytes)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

// Every two-byte code the converter decodes to one character that encodes back to the same two bytes,
// both ways, so that most texts need no converter. What the tables lack (a lone or bad lead byte,
// a character GBK cannot hold) goes through the converter as before.
class GbkTables {
public:
    GbkTables() {
        QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
        QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char code[2] = {char(lead), char(trail)};
                const QString text = decoder.decode(QByteArrayView(code, 2));
                if (text.size() != 1 || text[0].isSurrogate() || QByteArray(encoder.encode(text)) != QByteArrayView(code, 2))
                    continue;
                character_[index(quint8(lead), quint8(trail))] = text[0].unicode();
                code_[text[0].unicode()] = quint16(lead << 8 | trail);
            }
    }
    // 0 when the code is not one kept exactly.
    char16_t character(quint8 lead, quint8 trail) const { return character_[index(lead, trail)]; }
    // 0 when the character has no two-byte code.
    quint16 code(char16_t character) const { return code_[character]; }

private:
    static int index(quint8 lead, quint8 trail) { return (lead - 0x80) << 8 | trail; }
    std::array<char16_t, 0x80 << 8> character_{};
    std::array<quint16, 0x10000> code_{};
};

const GbkTables& gbk_tables() {
    static const GbkTables tables;
    return tables;
}

// The text of the bytes when every byte is ASCII or half of a code the tables hold.
std::optional<QString> decoded_by_table(QByteArrayView bytes) {
    const GbkTables& tables = gbk_tables();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const quint8 byte = quint8(bytes[at]);
        if (byte < 0x80) {
            out[length++] = byte;
            continue;
        }
        if (byte == 0x80 || byte == 0xFF || at + 1 == bytes.size())
            return std::nullopt;
        const char16_t character = tables.character(byte, quint8(bytes[++at]));
        if (!character)
            return std::nullopt;
        out[length++] = character;
    }
    text.truncate(length);
    return text;
}

// The bytes of the text when every character is ASCII or has a code in the tables.
std::optional<QByteArray> encoded_by_table(QStringView text) {
    const GbkTables& tables = gbk_tables();
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        const quint16 code = tables.code(c.unicode());
        if (!code)
            return std::nullopt;
        *out++ = char(code >> 8);
        *out++ = char(code & 0xFF);
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}
} // namespace

// ASCII is the same in GBK, so it needs no conversion.
QByteArray to_gbk(const QString& text) {
    if (ascii_only(QStringView(text)))
        return text.toLatin1();
    if (std::optional<QByteArray> bytes = encoded_by_table(text))
        return *std::move(bytes);
    return gbk_encoder().encode(text);
}

QString from_gbk(QByteArrayView bytes) {
    if (ascii_only(bytes))
        return QString::fromLatin1(bytes);
    if (std::optional<QString> text = decoded_by_table(bytes))
        return *std::move(text);
    return gbk_decoder().decode(bytes);
}

bool exact_gbk(QByteArrayView bytes) { return exact_from_gbk(bytes).has_value(); }

std::optional<QString> exact_from_gbk(QByteArrayView bytes) {
    if (ascii_only(bytes))
        return QString::fromLatin1(bytes);
    if (std::optional<QString> text = decoded_by_table(bytes))
        return text;
    QString text = gbk_decoder().decode(bytes);
    if (to_gbk(text) != bytes)
        return std::nullopt;
    return text;
}

namespace {
bool gbk_holds(const QString& text) { return ascii_only(QStringView(text)) || from_gbk(to_gbk(text)) == text; }
} // namespace

QStringList gbk_unholdable(const QString& text) {
    if (gbk_holds(text))
        return {};
    QStringList unholdable;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype width = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, width);
        if (!gbk_holds(character) && !unholdable.contains(character))
            unholdable.append(character);
        at += width;
    }
    return unholdable;
}

int gbk_length(const QString& text) { return int(to_gbk(text).size()); }
