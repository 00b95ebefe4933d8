#pragma once
// The card issue window: the last step of issuing a card. It takes the card type and the customer
// values handed over by the chooser and the new member form, lets the operator pick the payment
// method and take the member's photo, and issues the card.
#include "data/store_session.h"
#include "members/card_issue_payment.h"
#include "members/card_type_store.h"

#include <QDialog>
#include <QTemporaryDir>
#include <memory>

class Camera;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The card issue hand-over: the chosen card type and the new member form's values.
struct CardIssueHandOver {
    CardType card_type;
    QString card_number;
    QString customer_name;
    QString mobile;
    QString birthday;
    QString reception_staff;
    QString remark;
    QString card_password;         // empty when none is set
    QString price_after_discount;  // as the form shows it
};

// What the issue writes for a hand-over paid by the given method.
CardIssueInput card_issue_input(const CardIssueHandOver& hand_over, const QString& payment_method,
                                const QString& photo_file);

class CardIssueWindow : public QDialog {
    Q_OBJECT
public:
    CardIssueWindow(StoreSession& session, const CardIssueHandOver& hand_over, QWidget* parent = nullptr);
    ~CardIssueWindow() override;

    // Issues the card; the window closes as accepted once the card was issued.
    void confirm();

    QLineEdit* payment_method_box() const { return payment_method_box_; }
    QPushButton* payment_button(const QString& method) const;
    QPushButton* confirm_button() const { return confirm_button_; }
    QLabel* summary_label() const { return summary_label_; }
    QLabel* photo_status() const { return photo_status_; }
    const CardIssueHandOver& hand_over() const { return hand_over_; }

private:
    void use_camera();
    // Where the camera puts the picture it takes.
    QString camera_picture() const;
    QString photo_file() const;

    StoreSession& session_;
    const CardIssueHandOver hand_over_;
    QList<QPushButton*> payment_buttons_;
    QLineEdit* payment_method_box_;
    QLabel* summary_label_;
    QFrame* photo_frame_;
    QPushButton* camera_button_;
    QLabel* photo_status_;
    QPushButton* confirm_button_;
    std::unique_ptr<Camera> camera_;
    QTemporaryDir photo_folder_;
};
