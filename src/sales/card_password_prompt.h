#pragma once
// The card's password asked before a debit of a card that has one (the checkout's sale, points):
// the button and Enter in the box check it alike; a match closes the prompt as accepted, a wrong one
// says so and clears the box. Online the server checks it (its match allows the one debit that
// follows); the typed text is kept nowhere.
#include "data/store_session.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class CardPasswordPrompt : public QDialog {
    Q_OBJECT
public:
    CardPasswordPrompt(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);

    void confirm();

    QLineEdit* password_field() const { return password_field_; }
    QPushButton* confirm_button() const { return confirm_button_; }

private:
    StoreSession& session_;
    const QString card_number_;
    QLineEdit* password_field_;
    QPushButton* confirm_button_;
};

// Asks the password when the card has one; true when the debit may go on.
bool card_password_given(StoreSession& session, const QString& card_number, bool has_password, QWidget* parent);
