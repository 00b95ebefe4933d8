#include "core/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
} // namespace

// ASCII is the same in GBK, so it needs no conversion.
QByteArray to_gbk(const QString& text) {
    if (ascii_only(QStringView(text)))
        return text.toLatin1();
    return gbk_encoder().encode(text);
}

void append_gbk(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    if (ascii_only(text)) {
        out.resize(start + text.size());
        char* to = out.data() + start;
        for (const QChar c : text)
            *to++ = char(c.unicode());
        return;
    }
    QStringEncoder& encoder = gbk_encoder();
    out.resize(start + encoder.requiredSpace(text.size()));
    const char* end = encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
}

QString from_gbk(QByteArrayView bytes) {
    if (ascii_only(bytes))
        return QString::fromLatin1(bytes);
    return gbk_decoder().decode(bytes);
}

bool exact_gbk(QByteArrayView bytes) { return exact_from_gbk(bytes).has_value(); }

std::optional<QString> exact_from_gbk(QByteArrayView bytes) {
    if (ascii_only(bytes))
        return QString::fromLatin1(bytes);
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
