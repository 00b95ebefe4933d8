/*
 * Resizes a set of widgets together, one timer tick per step. The widget pointers are used at each
 * tick, so the widgets have to outlive the run.
 */
#include "app/icon_animation.h"

#include <QWidget>

namespace {
constexpr int kStartSize = 50;
constexpr int kGrowSteps = 15;   // +5 each, 15 ms apart
constexpr int kShrinkSteps = 4;  // -5 each, 10 ms apart
} // namespace

IconAnimation::IconAnimation(QList<QWidget*> icons, QObject* parent) : QObject(parent), icons_(std::move(icons)) {
    connect(&timer_, &QTimer::timeout, this, &IconAnimation::step);
}

void IconAnimation::start() {
    for (QWidget* icon : icons_)
        icon->setFixedSize(kStartSize, kStartSize);
    steps_done_ = 0;
    // Sets the interval back to 15 as well, since an earlier run leaves it at 10.
    timer_.start(15);
}

void IconAnimation::step() {
    // Counts 0 to 14 grow, 15 to 18 shrink.
    const int change = steps_done_ < kGrowSteps ? 5 : -5;
    for (QWidget* icon : icons_)
        icon->setFixedSize(icon->width() + change, icon->height() + change);
    ++steps_done_;
    if (steps_done_ == kGrowSteps)
        timer_.setInterval(10);
    if (steps_done_ == kGrowSteps + kShrinkSteps) {
        // Stopped before the signal, so running() is already false in a slot of finished(), which
        // may call start() again.
        timer_.stop();
        emit finished();
    }
}
