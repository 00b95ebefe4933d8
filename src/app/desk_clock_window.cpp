/*
 * Shows the current date and time on one enlarged label, renewed by a timer that the window owns.
 */
#include "app/desk_clock_window.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

DeskClockWindow::DeskClockWindow(QWidget* parent) : QDialog(parent), time_label_(new QLabel) {
    setWindowTitle(QStringLiteral("时钟"));
    QFont font = time_label_->font();
    font.setPointSize(font.pointSize() * 2);
    time_label_->setFont(font);
    time_label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(time_label_);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &DeskClockWindow::show_time);
    timer->start(1000);
    // The first timeout comes only a second after the start; without this call the window would
    // open with an empty label.
    show_time();
}

void DeskClockWindow::show_time() {
    time_label_->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd\nhh:mm:ss")));
}
