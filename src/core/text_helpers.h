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
// Upper-cases ASCII letters only; Chinese characters are left as they are.
QString upper_case_copy(const QString& text);
// Byte-wise unsigned comparison of the GBK forms: -1, 0 or 1.
int text_compare(const QString& a, const QString& b);
// The piece between a start marker and the next end marker behind it; "#引号" in a marker stands for '"'.
// The start marker is searched from the 1-based character position start_position (below 2: the
// beginning); case_insensitive folds A-Z only. An empty marker is found at the very beginning while
// the text from the search start on is not empty: an empty start marker takes the piece from the
// beginning, an empty end marker gives the empty text. Empty when a marker is missing.
QString quote_text(const QString& text, const QString& start_marker, const QString& end_marker,
                   int start_position = 0, bool case_insensitive = false);

// The characters of a text, one element each (a Chinese character, or a surrogate pair, is one).
QStringList split_characters(const QString& text);
// The same after the full-width letters, digits and signs (U+FF01-U+FF5E) and the full-width blank
// (U+3000) became their half-width forms.
QStringList split_text_to_characters(const QString& text);
// Each byte of the text's GBK form (as_utf8: of its UTF-8 form) as "%" and two capital hex digits;
// keep_unreserved leaves letters, digits, '-' and '.' as they are.
QString percent_encode(const QString& text, bool keep_unreserved = false, bool as_utf8 = false);
// The least text above every text that begins with `prefix`, in code-point order (the byte order of
// UTF-8): texts t with prefix <= t < bound are exactly those beginning with prefix, so a range read
// over an index finds them. Empty when there is no bound (an empty prefix).
QString prefix_upper_bound(const QString& prefix);
