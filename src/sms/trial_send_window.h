#pragma once
// The trial sending: the full message goes to one mobile number (the operator's own) before it is
// saved or sent to many. The confirm button, usable once a trial went out, says it arrived.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
struct StoreSession;

class TrialSendWindow : public QDialog {
    Q_OBJECT
public:
    TrialSendWindow(StoreSession& session, const QString& full_text, QWidget* parent = nullptr);

    void send_trial();
    void confirm_received();
    bool trial_received() const { return trial_received_; }

    QLineEdit* mobile_field() const { return mobile_field_; }
    QPushButton* send_button() const { return send_button_; }
    QPushButton* confirm_button() const { return confirm_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }

signals:
    // A trial went out (and the server charged it).
    void trial_sent();

private:
    StoreSession& session_;
    QString full_text_;
    QLineEdit* mobile_field_;
    QLabel* state_label_;
    QPushButton* send_button_;
    QPushButton* confirm_button_;
    QPushButton* cancel_button_;
    bool trial_received_ = false;
};

// Opens the window modally, calling `sent` after each trial that went out; true when the operator
// confirmed that the trial arrived.
bool trial_message_received(StoreSession& session, const QString& full_text, QWidget* parent,
                            const std::function<void()>& sent);
