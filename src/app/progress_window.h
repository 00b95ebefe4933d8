#pragma once
// The small progress window of long loops: opened without waiting, a maximum, advanced step by step,
// closed if it still exists (the operator may have closed it meanwhile).
#include <QDialog>
#include <QPointer>

class QProgressBar;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void set_maximum(int maximum);
    void advance();
    QProgressBar* bar() const { return bar_; }

private:
    QProgressBar* bar_;
};

// Shows a new progress window at once (not modal); it deletes itself when closed.
QPointer<ProgressWindow> open_progress_window(QWidget* parent);
// Closes it when it still exists.
void close_progress_window(const QPointer<ProgressWindow>& window);
