/*
 * Shows a busy bar until a maximum is set, then counts steps; callers hold a QPointer, which turns
 * null once the closed window is deleted.
 */
#include "app/progress_window.h"

#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent), bar_(new QProgressBar) {
    setWindowTitle(QStringLiteral("请稍候"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    // QProgressBar shows a range of 0 to 0 as a moving busy indicator.
    bar_->setRange(0, 0);
    bar_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
}

void ProgressWindow::set_maximum(int maximum) {
    bar_->setRange(0, maximum);
    bar_->setValue(0);
}

// With a maximum of 3 a fourth call changes nothing, since QProgressBar ignores values beyond its
// range.
void ProgressWindow::advance() { bar_->setValue(bar_->value() + 1); }

QPointer<ProgressWindow> open_progress_window(QWidget* parent) {
    QPointer<ProgressWindow> window = new ProgressWindow(parent);
    window->show();
    return window;
}

void close_progress_window(const QPointer<ProgressWindow>& window) {
    if (window)
        window->close();
}
