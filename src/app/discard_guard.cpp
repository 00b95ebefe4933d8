#include "app/discard_guard.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace {
// A box the operator typed into since the window filled it (a text set by the window clears the mark).
bool holds_typed_input(const QDialog& window) {
    for (const QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->isModified() && !box->isReadOnly() && !box->text().isEmpty())
            return true;
    return false;
}

// The program's own entry windows; Qt's standard dialogs keep their own Esc.
QDialog* entry_window(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* window = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
    if (!window || qobject_cast<QMessageBox*>(window) || qobject_cast<QInputDialog*>(window)
        || qobject_cast<QFileDialog*>(window))
        return nullptr;
    return window;
}

class DiscardGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape
            || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        QDialog* window = entry_window(receiver);
        // The event passes on to the parents too: only its first receiver asks.
        if (!window || receiver != QApplication::focusWidget() && receiver != window || !holds_typed_input(*window))
            return false;
        const bool discard = QMessageBox::question(window, window->windowTitle(), kDiscardQuestion,
                                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                             == QMessageBox::Yes;
        if (discard)
            window->reject();
        return true;
    }
};
} // namespace

void ask_before_discarding_typed_input(QApplication& application) {
    static QApplication* watched = nullptr;
    if (watched == &application)
        return;
    watched = &application;
    application.installEventFilter(new DiscardGuard(&application));
}
