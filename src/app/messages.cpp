/*
 * Gives each operator message one path: an installed sink takes it whole, otherwise a status text
 * goes to the label and the other kinds open a modal window that holds the caller until it is
 * closed.
 */
#include "app/messages.h"

#include "app/message_window.h"

#include <QLabel>
#include <QPointer>

namespace {
MessageSink& installed_sink() {
    static MessageSink sink;
    return sink;
}

QPointer<QLabel>& status_field() {
    // QPointer turns null when the label is destroyed, so a later status text is dropped.
    static QPointer<QLabel> field;
    return field;
}

void deliver(MessageKind kind, const QString& text) {
    if (installed_sink()) {
        installed_sink()(kind, text);
        return;
    }
    if (kind == MessageKind::Status) {
        if (status_field())
            status_field()->setText(text);
        return;
    }
    MessageWindow window(kind, text);
    window.exec();
}
} // namespace

void show_message(const QString& text) { deliver(MessageKind::Message, text); }
void show_tip(const QString& text) { deliver(MessageKind::Tip, text); }
void show_status(const QString& text) { deliver(MessageKind::Status, text); }
void set_status_field(QLabel* field) { status_field() = field; }
void set_message_sink(MessageSink sink) { installed_sink() = std::move(sink); }

// A failure with both texts shows two windows in turn, the notice first.
void show_failure(const Failure& failure) {
    if (!failure.notice.isEmpty())
        show_message(failure.notice);
    if (!failure.message.isEmpty())
        show_message(failure.message);
}

bool passed(const Result<void>& result) {
    if (!result)
        show_failure(result.error());
    return result.has_value();
}
