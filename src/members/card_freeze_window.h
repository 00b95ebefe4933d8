#pragma once
// The card freeze window: its texts follow the card's state; with a reason and the manager password
// its confirm freezes a normal card or unfreezes a frozen one.
#include "members/card_freeze_store.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

inline const QString kCardStateChangedMessage = QStringLiteral("操作成功！");

class CardFreezeWindow : public QDialog {
    Q_OBJECT
public:
    CardFreezeWindow(StoreSession& session, const QString& card_number, const CardState& state,
                     QWidget* parent = nullptr);

    // The checks, the manager password, the state change; closes as accepted once it was made.
    void confirm();

    QLabel* status_label() const { return status_label_; }
    QLabel* prompt_label() const { return prompt_label_; }
    QLabel* hint_label() const { return hint_label_; }
    QLineEdit* reason_field() const { return reason_field_; }
    QLineEdit* password_field() const { return password_field_; }
    QPushButton* confirm_button() const { return confirm_button_; }

private:
    StoreSession& session_;
    const QString card_number_;
    QLabel* status_label_;
    QLabel* prompt_label_;
    QLabel* hint_label_;
    QLineEdit* reason_field_;
    QLineEdit* password_field_;
    QPushButton* confirm_button_;
};

// The window of a card number when the store has the card, otherwise the not-found message.
void open_card_freeze_for_card(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
// Asks for the card number ("卡号"), then opens its window.
void open_card_freeze(StoreSession& session, QWidget* parent = nullptr);
