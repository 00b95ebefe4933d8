#pragma once
// The first step of many handlers: an empty required field is refused with its own text and gets the focus.
#include <QString>

class QLineEdit;

// True when the field was empty (the message has been shown).
bool refuse_empty(QLineEdit* field, const QString& message);
