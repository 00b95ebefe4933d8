#pragma once
// The keyword filter every request text passes before it is sent or queued.
#include "core/result.h"

#include <QString>
#include <QStringList>

const QStringList& blocked_request_words();
// The first blocked word (in list order) found in the upper-cased text; empty when none. A word of
// letters counts only as a whole word (not inside a longer run of letters or digits); a symbol counts
// wherever it stands. A 团购码 of letters, digits, "-" and "_" is not searched.
QString find_blocked_word(const QString& request_text);
// Passes when the text may be sent; refused with "包含系统屏蔽字:  WORD  请删除！" on a hit.
Result<void> filter_request_keywords(const QString& request_text);
