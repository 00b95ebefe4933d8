#pragma once
// The member recharge window "会员充值": the card, the amount, the bonus points given or not and the
// payment method; its "充值" raises the card's balance and points, books the takings and prints the
// receipt.
#include "members/member_recharge_store.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline const QString kRechargedMessage = QStringLiteral("充值成功！");

class RechargeWindow : public QDialog {
    Q_OBJECT
public:
    RechargeWindow(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);

    // The checks, the recharge and its records, the receipt; the window closes as accepted once the
    // card was recharged.
    void recharge();
    // The print failure of the last recharge's receipt; empty when it printed.
    QString receipt_error() const { return receipt_error_; }

    QLabel* card_number_label() const { return card_number_label_; }
    QLineEdit* amount_field() const { return amount_field_; }
    QRadioButton* bonus_button() const { return bonus_button_; }
    QRadioButton* no_bonus_button() const { return no_bonus_button_; }
    QLabel* bonus_label() const { return bonus_label_; }
    QLineEdit* bonus_field() const { return bonus_field_; }
    QLineEdit* payment_method_box() const { return payment_method_box_; }
    QPushButton* payment_button(const QString& method) const;
    QPushButton* recharge_button() const { return recharge_button_; }

private:
    bool fields_valid();
    void print_receipt(const RechargeInput& input, const RechargedCard& card);

    StoreSession& session_;
    QLabel* card_number_label_;
    QLineEdit* amount_field_;
    QRadioButton* bonus_button_;
    QRadioButton* no_bonus_button_;
    QLabel* bonus_label_;
    QLineEdit* bonus_field_;
    QLineEdit* payment_method_box_;
    QList<QPushButton*> payment_buttons_;
    QPushButton* recharge_button_;
    QString receipt_error_;
};

// Asks for the card number ("卡号"), then opens its recharge when the store has the card, otherwise
// shows the not-found message.
void open_member_recharge(StoreSession& session, QWidget* parent = nullptr);
