#pragma once
// The shell's message window (modal, one OK button) and tip window.
#include "app/messages.h"

#include <QDialog>

class QLabel;

class MessageWindow : public QDialog {
    Q_OBJECT
public:
    MessageWindow(MessageKind kind, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* text_label_;
};
