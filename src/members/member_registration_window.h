#pragma once
// The new member form: the second step of issuing a card. It shows the chosen card type, takes the
// customer's data, checks that the card number is free in this store and opens the card issue window.
// It writes nothing itself.
#include "data/store_session.h"
#include "members/card_type_store.h"

#include <QDialog>

class DateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class MemberRegistrationWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the chosen card type and fills the staff list.
    MemberRegistrationWindow(StoreSession& session, const CardType& card_type, QWidget* parent = nullptr);

    // Checks, then opens the card issue window; the form closes as accepted once the card was issued.
    void confirm();

    QLineEdit* card_number_field() const { return card_number_field_; }
    QLineEdit* name_field() const { return name_field_; }
    QLineEdit* mobile_field() const { return mobile_field_; }
    DateField* birthday_box() const { return birthday_box_; }
    QComboBox* staff_box() const { return staff_box_; }
    QLineEdit* remark_field() const { return remark_field_; }
    QRadioButton* set_password_button() const { return set_password_button_; }
    QRadioButton* no_password_button() const { return no_password_button_; }
    QLineEdit* password_field() const { return password_field_; }
    QLabel* password_label() const { return password_label_; }
    QLabel* card_name_label() const { return card_name_label_; }
    QLabel* price_label() const { return price_label_; }
    QLabel* in_store_discount_label() const { return in_store_discount_label_; }
    QLabel* promotion_discount_label() const { return promotion_discount_label_; }
    QLabel* discounted_price_label() const { return discounted_price_label_; }
    QPushButton* confirm_button() const { return confirm_button_; }
    const CardType& card_type() const { return card_type_; }

private:
    void show_card_type();
    void load_staff_names();
    void show_password_inputs(bool shown);
    bool fields_complete();
    void hand_over_and_issue();

    StoreSession& session_;
    const CardType card_type_;
    QLineEdit* card_number_field_;
    QLineEdit* name_field_;
    QLineEdit* mobile_field_;
    DateField* birthday_box_;
    QComboBox* staff_box_;
    QLineEdit* remark_field_;
    QRadioButton* set_password_button_;
    QRadioButton* no_password_button_;
    QLabel* password_label_;
    QLineEdit* password_field_;
    QLabel* password_hint_;
    QLabel* card_name_label_;
    QLabel* price_label_;
    QLabel* in_store_discount_label_;
    QLabel* promotion_discount_label_;
    QLabel* discounted_price_label_;
    QPushButton* confirm_button_;
};
