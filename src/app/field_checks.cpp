#include "app/field_checks.h"

#include "app/messages.h"

#include <QLineEdit>

bool refuse_empty(QLineEdit* field, const QString& message) {
    if (!field->text().isEmpty())
        return false;
    show_message(message);
    field->setFocus();
    return true;
}
