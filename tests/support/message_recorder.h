#pragma once
// Catches what would be shown to the operator, for the length of a test.
#include "app/messages.h"

#include <QStringList>

class MessageRecorder {
public:
    MessageRecorder() {
        set_message_sink([this](MessageKind, const QString& text) { messages << text; });
    }
    ~MessageRecorder() { set_message_sink(nullptr); }
    QStringList messages;
};
