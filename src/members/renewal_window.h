#pragma once
// The renewal window "续费": the card, its card type's price and the proposed price after discount,
// the receiving staff and the payment method; its confirm renews the card with its card type, books
// the takings and prints the receipt.
#include "members/card_renewal_store.h"
#include "sales/group_buy_store.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

inline const QString kCardRenewedMessage = QStringLiteral("卡片续费成功！");

class RenewalWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the offer and fills the staff list.
    RenewalWindow(StoreSession& session, const RenewalOffer& offer, QWidget* parent = nullptr);

    // The checks, the renewal and its records, the receipt; the window closes as accepted once the
    // card was renewed.
    void confirm();
    // The print failure of the last renewal's receipt; empty when it printed.
    QString receipt_error() const { return receipt_error_; }

    QLabel* card_number_label() const { return card_number_label_; }
    QLabel* card_name_label() const { return card_name_label_; }
    QLabel* card_kind_label() const { return card_kind_label_; }
    QLabel* price_label() const { return price_label_; }
    QLineEdit* discount_field() const { return discount_field_; }
    QLineEdit* discounted_price_field() const { return discounted_price_field_; }
    QComboBox* staff_box() const { return staff_box_; }
    QLineEdit* payment_method_box() const { return payment_method_box_; }
    QPushButton* payment_button(const QString& method) const;
    QTreeWidget* item_list() const { return item_list_; }
    QPushButton* confirm_button() const { return confirm_button_; }

private:
    bool fields_valid();
    RenewalInput renewal_input() const;
    void show_items(const QString& items);
    void print_receipt(const RenewalInput& input, const RenewedFields& renewed);

    StoreSession& session_;
    std::optional<GroupBuyCode> group_buy_code_; // entered when 团购 was chosen last
    const RenewalOffer offer_;
    QLabel* card_number_label_;
    QLabel* card_name_label_;
    QLabel* card_kind_label_;
    QLabel* price_label_;
    QLineEdit* discount_field_;
    QLineEdit* discounted_price_field_;
    QComboBox* staff_box_;
    QLineEdit* payment_method_box_;
    QList<QPushButton*> payment_buttons_;
    QTreeWidget* item_list_;
    QPushButton* confirm_button_;
    QString receipt_error_;
};

// The renewal of a card number: the window when the store has the card, otherwise the not-found
// message. True when the card was renewed.
bool open_renewal_for_card(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
// Asks for the card number ("卡号"), then opens its renewal.
void open_card_renewal(StoreSession& session, QWidget* parent = nullptr);
