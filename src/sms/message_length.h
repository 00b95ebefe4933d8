#pragma once
// The message editor's count of what a text costs (core/message_count.h), and its preview and hint.
#include "core/message_count.h"

#include <QString>

// "67字为一条，您已编辑" n "个字，计数" count "条"
QString message_length_hint(const QString& preview);
