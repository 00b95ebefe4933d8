#pragma once
// The message editor's count of what a text costs (core/message_count.h), and its preview and hint.
#include "core/message_count.h"

#include <QString>

// "【" signature "】" text "退订回复TD": what the gateway sends.
QString message_preview(const QString& signature, const QString& text);
// "67字为一条，您已编辑" n "个字，计数" count "条"
QString message_length_hint(const QString& preview);
