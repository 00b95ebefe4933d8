#include "data/request_filter.h"

#include "core/text_helpers.h"

const QStringList& blocked_request_words() {
    static const QStringList words = {
        "NULL", "NOT",  "_",   "OR",      "$",      "*",     "--",     "<",      ">=",     "||",
        "AND",  "FOO",  "EXEC", "INSERT", "SELECT", "DELETE", "UPDATE", "COUNT", "CHR",    "MID",
        "MASTE", "TRUNCATE", "CHAR", "DECLARE", "FORM", "END", "IF",    "AS",     "'",      ";",
        ",",    "STRING", "[",  "]",       "ALTER",  "TABLE", "COLUMN", "DROP",   "WHERE"};
    return words;
}

// Searched as characters, so the trail byte of a Chinese character never matches an ASCII word.
QString find_blocked_word(const QString& request_text) {
    const QString upper = upper_case_copy(request_text);
    for (const QString& word : blocked_request_words())
        if (upper.contains(word))
            return word;
    return {};
}

Result<void> filter_request_keywords(const QString& request_text) {
    const QString word = find_blocked_word(request_text);
    if (word.isEmpty())
        return {};
    return failure(QStringLiteral("包含系统屏蔽字:  ") + word + QStringLiteral("  请删除！"));
}
