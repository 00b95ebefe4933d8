/*
 * Checks typed fields and reports a refusal at the field. The refuse_ functions all end in
 * refuse_when, which shows the message and then moves the focus. True means refused, so a caller
 * can chain checks with || and stop at the first refusal.
 */
#include "app/field_checks.h"

#include "app/messages.h"
#include "data/request_filter.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// "label：reason" for a rule that refused, empty for one that passed.
QString refusal_of(const QString& label, const Result<void>& verdict) {
    // The empty text for a passed rule is what refuse_given reads as no refusal.
    return verdict ? QString() : label + QStringLiteral("：") + verdict.error().message;
}
} // namespace

bool refuse_when(bool refused, QWidget* field, const QString& message) {
    if (!refused)
        return false;
    show_message(message);
    field->setFocus();
    return true;
}

bool refuse_given(QWidget* field, const QString& refusal) {
    return refuse_when(!refusal.isEmpty(), field, refusal);
}

bool refuse_empty(QLineEdit* field, const QString& message) {
    return refuse_when(field->text().isEmpty(), field, message);
}

bool refuse_unruled(QLineEdit* field, const NumberRule& rule, const QString& message) {
    return refuse_when(!ruled_number(field->text(), rule), field, message);
}

bool refuse_by_rule(QWidget* field, const QString& label, const Result<void>& verdict) {
    if (!refuse_given(field, refusal_of(label, verdict)))
        return false;
    // For a widget that is no line edit the cast gives null, and the refusal stands with the focus
    // alone.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    return true;
}

bool refuse_typed_text(QLineEdit* field, const QString& label, int most_bytes) {
    // The second rule runs only when the first one passed, so a text that breaks both brings a
    // single message.
    return refuse_by_rule(field, label, filter_request_keywords(field->text()))
        || refuse_by_rule(field, label, text_length_rule(field->text(), most_bytes));
}

bool refuse_unlisted(QComboBox* list, const QString& label, const QStringList& choices, bool may_be_empty) {
    return refuse_given(list, refusal_of(label, choice_rule(list->currentText(), choices, may_be_empty)));
}
