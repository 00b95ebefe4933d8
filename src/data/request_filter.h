#pragma once
// The keyword filter every request text passes before it is sent or queued.
#include <QString>
#include <QStringList>

const QStringList& blocked_request_words();
// The first blocked word (in list order) found in the upper-cased text; empty when none.
QString find_blocked_word(const QString& request_text);
// Shows "包含系统屏蔽字:  WORD  请删除！" on a hit. True when the text may be sent.
bool filter_request_keywords(const QString& request_text);
