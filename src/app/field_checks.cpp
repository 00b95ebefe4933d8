#include "app/field_checks.h"

#include "app/messages.h"
#include "data/request_filter.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
bool refuse(QWidget* field, const QString& label, const Result<void>& verdict) {
    if (verdict)
        return false;
    show_message(label + QStringLiteral("：") + verdict.error().message);
    field->setFocus();
    return true;
}
} // namespace

bool refuse_empty(QLineEdit* field, const QString& message) {
    if (!field->text().isEmpty())
        return false;
    show_message(message);
    field->setFocus();
    return true;
}

bool refuse_by_rule(QLineEdit* field, const QString& label, const Result<void>& verdict) {
    if (!refuse(field, label, verdict))
        return false;
    field->selectAll();
    return true;
}

bool refuse_typed_text(QLineEdit* field, const QString& label, int most_bytes) {
    return refuse_by_rule(field, label, filter_request_keywords(field->text()))
        || refuse_by_rule(field, label, text_length_rule(field->text(), most_bytes));
}

bool refuse_unlisted(QComboBox* list, const QString& label, const QStringList& choices, bool may_be_empty) {
    return refuse(list, label, choice_rule(list->currentText(), choices, may_be_empty));
}
