/*
 * Each function gives the work a new QThread: one spins a local event loop until it finishes, the
 * other lets the thread delete itself.
 */
#include "platform/off_gui_thread.h"

#include <QEventLoop>
#include <QThread>

void run_off_gui_thread(std::function<void()> work) {
    QThread* thread = QThread::create(std::move(work));
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // quit() arrives as a queued event, so a finish just before exec() still ends the loop.
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    delete thread;
}

void start_off_gui_thread(std::function<void()> work, QObject* context, std::function<void()> done) {
    QThread* thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, context, std::move(done));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
