#pragma once
// Acting on a dialog that a handler opens modally: while the returned watcher lives, the action runs
// once the dialog of the given type is the active modal widget. After fifteen seconds without it (a
// loaded machine is slow, a passing test never waits that long), whatever modal dialog is open is
// rejected and the test fails naming the dialog it waited for, so a test never hangs on an
// unexpected dialog.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

template <typename Dialog>
[[nodiscard]] std::unique_ptr<QTimer> when_modal(std::function<void(Dialog*)> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    const QDeadlineTimer deadline(15000);
    QTimer* watcher = timer.get();
    QObject::connect(watcher, &QTimer::timeout, [watcher, action, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            watcher->stop();
            action(dialog);
            return;
        }
        if (!deadline.hasExpired())
            return;
        watcher->stop();
        ADD_FAILURE() << "waited 15 s for a modal " << Dialog::staticMetaObject.className() << " to open";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    timer->start();
    return timer;
}
