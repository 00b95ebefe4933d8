#include "app/messages.h"

#include "app/message_window.h"

namespace {
MessageSink& installed_sink() {
    static MessageSink sink;
    return sink;
}

void deliver(MessageKind kind, const QString& text) {
    if (installed_sink()) {
        installed_sink()(kind, text);
        return;
    }
    MessageWindow window(kind, text);
    window.exec();
}
} // namespace

void show_message(const QString& text) { deliver(MessageKind::Message, text); }
void show_tip(const QString& text) { deliver(MessageKind::Tip, text); }
void set_message_sink(MessageSink sink) { installed_sink() = std::move(sink); }

void show_failure(const Failure& failure) {
    if (!failure.message.isEmpty())
        show_message(failure.message);
}

bool passed(const Result<void>& result) {
    if (!result)
        show_failure(result.error());
    return result.has_value();
}
