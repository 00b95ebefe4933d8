#pragma once
// The creation dialog: the store's lockers replaced by 1 … n, all free, under the manager password.
// Online only.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct StoreSession;

class LockerCreationWindow : public QDialog {
    Q_OBJECT
public:
    explicit LockerCreationWindow(StoreSession& session, QWidget* parent = nullptr);

    // The confirm button: the count, the password, then one creation.
    void create_lockers();

    QLineEdit* count_box() const { return count_box_; }
    QLineEdit* password_box() const { return password_box_; }
    QLabel* progress_label() const { return progress_label_; }
    QPushButton* create_button() const { return create_button_; }

private:
    bool count_accepted(int& count);

    StoreSession& session_;
    QLineEdit* count_box_;
    QLineEdit* password_box_;
    QLabel* progress_label_;
    QPushButton* create_button_;
};

// Offline tells the operator "断网情况下不支持此操作！" and opens nothing; true when lockers were made.
bool open_locker_creation(StoreSession& session, QWidget* parent = nullptr);
