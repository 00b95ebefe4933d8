#pragma once
// The card password window: a new password for one card, under the manager password; the current
// card password may be typed (checked), or left empty for a forgotten one.
#include "sales/card_password_store.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class CardPasswordWindow : public QDialog {
    Q_OBJECT
public:
    CardPasswordWindow(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);

    // The checks, the manager password, the change; closes as accepted once it was made.
    void confirm();

    QLineEdit* new_password_field() const { return new_password_field_; }
    QLineEdit* current_password_field() const { return current_password_field_; }
    QLineEdit* manager_password_field() const { return manager_password_field_; }
    QPushButton* confirm_button() const { return confirm_button_; }

private:
    StoreSession& session_;
    const QString card_number_;
    QLineEdit* new_password_field_;
    QLineEdit* current_password_field_;
    QLineEdit* manager_password_field_;
    QPushButton* confirm_button_;
};

// Asks for the card number ("卡号"), then opens its window when the store has the card.
void open_card_password(StoreSession& session, QWidget* parent = nullptr);
