#include "core/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray to_gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString from_gbk(QByteArrayView bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

int gbk_length(const QString& text) { return int(to_gbk(text).size()); }
