#pragma once
// The merchant settlement window: a partner merchant's ticket settled from a member's stored-value card
// (when the card box is filled) or by one of the shop's payment methods, logged and printed; the list
// shows today's sum per merchant.
#include "core/result.h"
#include "staff/settlement_store.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class SettlementPaymentWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettlementPaymentWindow(StoreSession& session, QWidget* parent = nullptr);

    // The merchant box and today's sum per merchant.
    void load_today_settlements();
    // The settle button: the checks, the settlement, the list row, the receipt; the boxes cleared.
    void settle_merchant();
    // The Alipay button.
    void set_settlement_payment_alipay();

    QComboBox* merchant_box() const { return merchant_box_; }
    QLineEdit* ticket_box() const { return ticket_box_; }
    QLineEdit* amount_box() const { return amount_box_; }
    QLineEdit* card_box() const { return card_box_; }
    QLabel* method_label() const { return method_label_; }
    QPushButton* payment_button(const QString& method) const;
    QPushButton* settle_button() const { return settle_button_; }
    // "?" beside the merchant: how a mall's one cash desk records its merchants' receipts.
    QPushButton* hint_button() const { return hint_button_; }
    QTreeWidget* merchant_list() const { return merchant_list_; }

private:
    bool fields_accepted();
    // The card's checks, its password when it has one, then its payment.
    Result<void> settle_by_card_box(const Settlement& settlement);
    void add_to_list(const QString& merchant, const QString& amount);
    void print_receipt(const QString& merchant, const QString& ticket, const QString& amount);

    StoreSession& session_;
    QComboBox* merchant_box_;
    QLineEdit* ticket_box_;
    QLineEdit* amount_box_;
    QLineEdit* card_box_;
    QLabel* method_label_;
    QList<QPushButton*> payment_buttons_;
    QPushButton* settle_button_;
    QPushButton* hint_button_;
    QTreeWidget* merchant_list_;
};

void open_settlement_payment_window(StoreSession& session, QWidget* parent = nullptr);
