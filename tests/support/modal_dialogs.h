#pragma once
// Acting on a dialog that a handler opens modally: the action runs once the dialog of the given type is
// the active modal widget. After five seconds without it, whatever modal dialog is open is rejected and
// the test fails, so a test never hangs on an unexpected dialog.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template <typename Dialog>
void when_modal(std::function<void(Dialog*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QDeadlineTimer deadline(5000);
    QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
            return;
        }
        if (!deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << "the expected modal dialog did not open";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    timer->start();
}
