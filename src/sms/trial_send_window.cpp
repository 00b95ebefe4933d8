/*
 * Lets the operator send the full text to one number and then state that it arrived. A successful
 * send_trial enables the confirm button and emits trial_sent; confirm_received sets the flag and
 * closes the window. trial_message_received wraps this in a modal call and returns the flag, which
 * stays false after cancelling or closing.
 */
#include "sms/trial_send_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/sms_rules.h"
#include "sms/sms_send_store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TrialSendWindow::TrialSendWindow(StoreSession& session, const QString& full_text, QWidget* parent)
    : QDialog(parent), session_(session), full_text_(full_text), mobile_field_(new QLineEdit),
      state_label_(new QLabel), send_button_(new QPushButton(QStringLiteral("试发"))),
      confirm_button_(new QPushButton(QStringLiteral("已收到"))), cancel_button_(new QPushButton(QStringLiteral("取消"))) {
    setWindowTitle(QStringLiteral("试发短信"));
    auto* text = new QPlainTextEdit(full_text);
    text->setReadOnly(true);
    text->setMaximumHeight(80);
    // Without this, Enter in the number field could also press a button, besides calling
    // send_trial through returnPressed.
    for (QPushButton* button : {send_button_, confirm_button_, cancel_button_})
        button->setAutoDefault(false);
    confirm_button_->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("短信内容："), text);
    form->addRow(QStringLiteral("手机号码："), mobile_field_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(state_label_, 1);
    buttons->addWidget(send_button_);
    buttons->addWidget(confirm_button_);
    buttons->addWidget(cancel_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(send_button_, &QPushButton::clicked, this, &TrialSendWindow::send_trial);
    connect(mobile_field_, &QLineEdit::returnPressed, this, &TrialSendWindow::send_trial);
    connect(confirm_button_, &QPushButton::clicked, this, &TrialSendWindow::confirm_received);
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void TrialSendWindow::send_trial() {
    const QString mobile = mobile_number(mobile_field_->text());
    // The empty field is tested first because mobile_number's empty result alone could not tell a
    // missing number from a wrong one.
    if (refuse_when(mobile_field_->text().trimmed().isEmpty(), mobile_field_, QStringLiteral("请输入手机号码！"))
        || refuse_when(mobile.isEmpty(), mobile_field_, QStringLiteral("请输入正确的手机号码！")))
        return;
    send_button_->setEnabled(false);
    const auto sent = sms::send_trial(session_, full_text_, mobile);
    // Enabled again before the result is looked at, so a failed trial can be repeated.
    send_button_->setEnabled(true);
    if (!sent) {
        show_failure(sent.error());
        return;
    }
    state_label_->setText(QStringLiteral("已试发到 ") + mobile);
    confirm_button_->setEnabled(true);
    // The connected callback runs inside this call, while the window is still open.
    emit trial_sent();
}

void TrialSendWindow::confirm_received() {
    trial_received_ = true;
    accept();
}

bool trial_message_received(StoreSession& session, const QString& full_text, QWidget* parent,
                            const std::function<void()>& sent) {
    TrialSendWindow window(session, full_text, parent);
    // `sent` must hold a callable: an empty std::function throws when it is invoked.
    QObject::connect(&window, &TrialSendWindow::trial_sent, &window, sent);
    window.exec();
    return window.trial_received();
}
