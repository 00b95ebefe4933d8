#pragma once
// A list filled page by page shows its first page at once and then repaints a few times a second, not
// after every page: a repaint and relayout per page cost the desk more than reading the pages.
#include <QCoreApplication>
#include <QElapsedTimer>

class RepaintPacer {
public:
    // After a page was added: lets the window repaint when none was shown yet or the last is old enough.
    void page_added() {
        if (shown_.isValid() && shown_.elapsed() < kIntervalMs)
            return;
        QCoreApplication::processEvents();
        shown_.start();
    }

private:
    static constexpr qint64 kIntervalMs = 250;
    QElapsedTimer shown_;
};
