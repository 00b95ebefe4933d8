#pragma once
// The checks of what was typed, at the field: a refusal names the field, is shown once and puts the
// focus there. Every window checks its typed fields through here (the rules are in core/field_rules.h).
#include "core/field_rules.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// True when the field was refused: its message has been shown and the field has the focus.
bool refuse_when(bool refused, QWidget* field, const QString& message);
// True when there is a refusal (an empty text is none): it has been shown at the field.
bool refuse_given(QWidget* field, const QString& refusal);
// True when the field was empty (the message has been shown).
bool refuse_empty(QLineEdit* field, const QString& message);
// True when the field's text is no number of the rule, the empty text among them (the message has been
// shown).
bool refuse_unruled(QLineEdit* field, const NumberRule& rule, const QString& message);
// True when the rule refused what the field holds: "label：reason" has been shown (a line's text is
// selected, to be typed over).
bool refuse_by_rule(QWidget* field, const QString& label, const Result<void>& verdict);
// True when a typed text holds a word the request filter refuses or does not fit its field.
bool refuse_typed_text(QLineEdit* field, const QString& label, int most_bytes = kFieldBytes);
// True when the list's text is none of the choices (empty passes when allowed).
bool refuse_unlisted(QComboBox* list, const QString& label, const QStringList& choices, bool may_be_empty);
