#pragma once
// A list filled page by page shows its first page at once and then repaints a few times a second, not
// after every page: a repaint and relayout per page cost the desk more than reading the pages.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class RepaintPacer {
public:
    RepaintPacer() = default;
    // For a fill that lets window events run after every page anyway: the list's repaints are held
    // between the paced ones.
    explicit RepaintPacer(QWidget* list) : held_(list) {}
    ~RepaintPacer() {
        if (held_)
            held_->setUpdatesEnabled(true);
    }
    RepaintPacer(const RepaintPacer&) = delete;
    RepaintPacer& operator=(const RepaintPacer&) = delete;

    // After a page was added: lets the window repaint when none was shown yet or the last is old enough.
    void page_added() {
        const bool due = !shown_.isValid() || shown_.elapsed() >= kIntervalMs;
        if (held_)
            held_->setUpdatesEnabled(due);
        if (!due)
            return;
        QCoreApplication::processEvents();
        shown_.start();
    }

private:
    static constexpr qint64 kIntervalMs = 250;
    QElapsedTimer shown_;
    QPointer<QWidget> held_;
};
