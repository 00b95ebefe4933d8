#pragma once
// GBK (code page 936) is the text of the wire, the small local files, printing and every byte-width rule.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A character GBK cannot hold comes out as "?": a text that is sent or stored is checked first
// (gbk_unholdable, and gbk_rule of core/field_rules.h), so nothing is altered unseen.
QByteArray to_gbk(const QString& text);
QString from_gbk(QByteArrayView bytes);
// Appends what to_gbk gives to out, without a buffer of its own.
void append_gbk(QByteArray& out, QStringView text);
// True when the bytes are GBK that decodes and encodes back to the same bytes: a text kept exactly.
bool exact_gbk(QByteArrayView bytes);
// The text of such bytes, decoded once; nullopt when they are not kept exactly.
std::optional<QString> exact_from_gbk(QByteArrayView bytes);
// The characters of the text that GBK cannot hold, each once in the order met; empty when it holds all.
QStringList gbk_unholdable(const QString& text);
// Width of a text in GBK bytes: a Chinese character counts 2, an ASCII character 1.
int gbk_length(const QString& text);
