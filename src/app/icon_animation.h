#pragma once
// The icons of the main panel grow in from 50 to 125 pixels and settle at 105. Runs on the GUI
// thread (a timer), since only that thread may touch widgets.
#include <QList>
#include <QObject>
#include <QTimer>

class QWidget;

class IconAnimation : public QObject {
    Q_OBJECT
public:
    explicit IconAnimation(QList<QWidget*> icons, QObject* parent = nullptr);
    void start();
    bool running() const { return timer_.isActive(); }

signals:
    void finished();

private:
    void step();

    QList<QWidget*> icons_;
    QTimer timer_;
    int steps_done_ = 0;
};
