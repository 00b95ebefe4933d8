#pragma once
// The small text helpers every feature uses. Widths and comparisons work on GBK bytes.
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

// Number of GBK bytes of the text.
int text_length(const QString& text);
QString concat_texts(std::initializer_list<QString> texts);
template <typename T> int array_count(const QList<T>& array) { return int(array.size()); }
// Every byte of the text's GBK form (UTF-8 with as_utf8) as "%XX" in capitals; with keep_unreserved the
// letters, digits, "-" and "." stay as they are.
QString percent_encode(const QString& text, bool keep_unreserved = false, bool as_utf8 = false);
// Upper-cases ASCII letters only; Chinese characters are left as they are.
QString upper_case_copy(const QString& text);
// Byte-wise unsigned comparison of the GBK forms: -1, 0 or 1.
int text_compare(const QString& a, const QString& b);
// Text between a left and the next right marker, searched from `start`; "#引号" in a marker stands for '"'.
// An empty left marker means the start of the text. Empty when a marker is missing.
QString quote_text(const QString& text, const QString& left, const QString& right, int start = 0);
// The least text above every text that begins with `prefix`, in code-point order (the byte order of
// UTF-8): texts t with prefix <= t < bound are exactly those beginning with prefix, so a range read
// over an index finds them. Empty when there is no bound (an empty prefix).
QString prefix_upper_bound(const QString& prefix);
