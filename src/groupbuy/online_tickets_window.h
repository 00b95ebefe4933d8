#pragma once
// "网络购票": the store's online purchases (all, or a date range), the ticket issued for the selected
// purchase of the all-purchases list, and the refund form for an unused one.
#include "groupbuy/online_purchase_store.h"
#include "platform/print_device.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class OnlineTicketsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OnlineTicketsWindow(StoreSession& session, QWidget* parent = nullptr);

    void load_online_purchases();
    void query_online_purchases();
    void issue_selected_ticket();
    void refund_selected_purchase();

    QTreeWidget* all_list() const { return all_list_; }
    QTreeWidget* range_list() const { return range_list_; }
    QDateEdit* start_picker() const { return start_picker_; }
    QDateEdit* end_picker() const { return end_picker_; }
    QLabel* all_busy() const { return all_busy_; }
    QLabel* range_busy() const { return range_busy_; }
    PrintDevice& print_device() { return device_; }

private:
    void fill(QTreeWidget* list, QLabel* busy, const Result<QList<OnlinePurchase>>& purchases);
    QTreeWidgetItem* selected_row();

    StoreSession& session_;
    QTreeWidget* all_list_;
    QTreeWidget* range_list_;
    QDateEdit* start_picker_;
    QDateEdit* end_picker_;
    QLabel* all_busy_;
    QLabel* range_busy_;
    PrintDevice device_;
};

// The refund form of one purchase: the payment kind, the proof labelled after it, name and phone.
class OnlineRefundWindow : public QDialog {
    Q_OBJECT
public:
    OnlineRefundWindow(StoreSession& session, const OnlinePurchase& purchase, QWidget* parent = nullptr);

    // The checks in order (the focus back on the proof box), then the refund; closes once filed.
    void submit_online_refund();

    QComboBox* payment_kind_list() const { return payment_kind_list_; }
    QLabel* proof_label() const { return proof_label_; }
    QLineEdit* proof_field() const { return proof_field_; }
    QLineEdit* name_field() const { return name_field_; }
    QLineEdit* phone_field() const { return phone_field_; }
    QPushButton* submit_button() const { return submit_button_; }

private:
    StoreSession& session_;
    OnlinePurchase purchase_;
    QComboBox* payment_kind_list_;
    QLabel* proof_label_;
    QLineEdit* proof_field_;
    QLineEdit* name_field_;
    QLineEdit* phone_field_;
    QPushButton* submit_button_;
};

// Offline: "断网情况下不支持此操作！"; else the window with the store's purchases listed.
void open_online_tickets(StoreSession& session, QWidget* parent = nullptr);
