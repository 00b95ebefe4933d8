#pragma once
// Every message to the operator goes through here: the message window (modal, the main window's
// message slot) or the tip window. Tests install a recorder instead of the windows.
#include "core/result.h"

#include <QString>
#include <functional>

class QLabel;

enum class MessageKind { Message, Tip, Status };
using MessageSink = std::function<void(MessageKind, const QString&)>;

void show_message(const QString& text);
void show_tip(const QString& text);
// One line in the main window's status field, kept until the next; nothing while no field is set.
void show_status(const QString& text);
void set_status_field(QLabel* field);
// A failure handed back by a store, in the message window; nothing when it has no text.
void show_failure(const Failure& failure);
// True when the result holds no failure; a failure is shown.
bool passed(const Result<void>& result);
// Replaces the windows (nullptr restores them).
void set_message_sink(MessageSink sink);
