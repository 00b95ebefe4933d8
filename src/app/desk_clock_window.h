#pragma once
// A small clock of the desk: the system's date and time, once a second.
#include <QDialog>

class QLabel;

class DeskClockWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeskClockWindow(QWidget* parent = nullptr);

    QLabel* time_label() const { return time_label_; }

private:
    void show_time();

    QLabel* time_label_;
};
