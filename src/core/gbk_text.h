#pragma once
// GBK (code page 936) is the text of the wire, the small local files, printing and every byte-width rule.
#include <QByteArray>
#include <QString>

QByteArray to_gbk(const QString& text);
QString from_gbk(QByteArrayView bytes);
// True when the bytes are GBK that decodes and encodes back to the same bytes: a text kept exactly.
bool exact_gbk(QByteArrayView bytes);
// Width of a text in GBK bytes: a Chinese character counts 2, an ASCII character 1.
int gbk_length(const QString& text);
