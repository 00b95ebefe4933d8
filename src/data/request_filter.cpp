#include "data/request_filter.h"

#include "core/text_helpers.h"
#include "protocol/command_catalogue.h"
#include "protocol/table_columns.h"

#include <QRegularExpression>

const QStringList& blocked_request_words() {
    static const QStringList words = {
        "NULL", "NOT",  "_",   "OR",      "$",      "*",     "--",     "<",      ">=",     "||",
        "AND",  "FOO",  "EXEC", "INSERT", "SELECT", "DELETE", "UPDATE", "COUNT", "CHR",    "MID",
        "MASTE", "TRUNCATE", "CHAR", "DECLARE", "FORM", "END", "IF",    "AS",     "'",      ";",
        ",",    "STRING", "[",  "]",       "ALTER",  "TABLE", "COLUMN", "DROP",   "WHERE"};
    return words;
}

namespace {
bool is_word_character(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text[at].isLetterOrNumber();
}

// A word of letters blocks only where it stands alone, so that names like "Gordon" or "Ashby" pass; a
// symbol blocks wherever it stands.
bool holds_blocked_word(const QString& upper, const QString& word) {
    if (!word[0].isLetter())
        return upper.contains(word);
    for (qsizetype at = upper.indexOf(word); at >= 0; at = upper.indexOf(word, at + 1))
        if (!is_word_character(upper, at - 1) && !is_word_character(upper, at + word.size()))
            return true;
    return false;
}
} // namespace

namespace {
// A group-buy code as the platforms issue it: letters, digits, "-" and "_", whatever words they spell.
// It is a bound value like every other, so it is left out of the search.
QString without_platform_code(const QString& request_text) {
    static const QRegularExpression platform_code(QStringLiteral("^[A-Za-z0-9_-]+$"));
    auto request = decode_request(request_text);
    if (!request || !platform_code.match(request->fields.value(group_buy_columns::code)).hasMatch())
        return request_text;
    request->fields.insert(group_buy_columns::code, QString());
    return encode_request(*request->entry, request->fields);
}
} // namespace

// Searched as characters, so the trail byte of a Chinese character never matches an ASCII word.
QString find_blocked_word(const QString& request_text) {
    const QString upper = upper_case_copy(without_platform_code(request_text));
    for (const QString& word : blocked_request_words())
        if (holds_blocked_word(upper, word))
            return word;
    return {};
}

Result<void> filter_request_keywords(const QString& request_text) {
    const QString word = find_blocked_word(request_text);
    if (word.isEmpty())
        return {};
    return failure(QStringLiteral("包含系统屏蔽字:  ") + word + QStringLiteral("  请删除！"));
}
