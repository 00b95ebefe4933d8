#pragma once
// The long-term rental window: a free locker rented to a named person for whole days against a rent
// paid by one of the five methods, with its receipt. It keeps the locker number it was opened with.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct StoreSession;

class LongTermRentalWindow : public QDialog {
    Q_OBJECT
public:
    LongTermRentalWindow(StoreSession& session, const QString& number, const QString& rent_date,
                         QWidget* parent = nullptr);

    // The confirm button: the six checks, then the rental, the receipt and "长租柜办理成功！".
    void rent();

    QLineEdit* renter_box() const { return renter_box_; }
    QLineEdit* term_box() const { return term_box_; }
    QLineEdit* amount_box() const { return amount_box_; }
    QLabel* method_label() const { return method_label_; }
    QPushButton* payment_button(const QString& method) const;
    QPushButton* rent_button() const { return rent_button_; }

private:
    bool fields_accepted();
    void print_receipt();

    StoreSession& session_;
    QString number_;
    QString rent_date_;
    QLineEdit* renter_box_;
    QLineEdit* term_box_;
    QLineEdit* amount_box_;
    QLabel* method_label_;
    QList<QPushButton*> payment_buttons_;
    QPushButton* rent_button_;
};
