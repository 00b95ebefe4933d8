#pragma once
// Spending a member's points: the card's current points shown, the points to spend typed, the
// password asked for a card that has one, then the points taken off and the points receipt printed.
#include "checkout/points_store.h"
#include "platform/print_device.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class PointsConsumptionWindow : public QDialog {
    Q_OBJECT
public:
    PointsConsumptionWindow(StoreSession& session, const QString& card_number, bool has_password,
                            QWidget* parent = nullptr);

    void consume_points();

    QLineEdit* card_field() const { return card_field_; }
    QLineEdit* current_points_field() const { return current_points_field_; }
    QLineEdit* points_field() const { return points_field_; }
    QPushButton* confirm_button() const { return confirm_button_; }
    PrintDevice& print_device() { return device_; }

private:
    void load_points();

    StoreSession& session_;
    const bool has_password_;
    PrintDevice device_;
    PointsCard card_;
    QLineEdit* card_field_;
    QLineEdit* current_points_field_;
    QLineEdit* points_field_;
    QPushButton* confirm_button_;
};
