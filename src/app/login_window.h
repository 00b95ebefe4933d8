#pragma once
// The operator login, a modest window centred on the screen and modal over the main window: the login
// panel checks an operator online or against the local staff table; the registration panel in its place
// adds an operator account under the manager password. Enter presses the shown panel's own button.
// exec() returns Accepted only when an operator logged in.
#include "data/store_session.h"

#include <QDialog>
#include <QPointer>
#include <QThread>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(StoreSession& session, QWidget* parent = nullptr);
    // For the session's operator only, whose server session has ended: the account is theirs and
    // fixed, the registration is not offered.
    void ask_operator_again();

    QWidget* login_panel() const { return login_panel_; }
    QLineEdit* account_field() const { return account_field_; }
    QLineEdit* password_field() const { return password_field_; }
    QPushButton* login_button() const { return login_button_; }
    QWidget* registration_panel() const { return registration_panel_; }
    QLineEdit* new_account_field() const { return new_account_field_; }
    QLineEdit* new_password_field() const { return new_password_field_; }
    QLineEdit* new_name_field() const { return new_name_field_; }
    QComboBox* new_post_chooser() const { return new_post_chooser_; }
    QLineEdit* manager_password_field() const { return manager_password_field_; }
    QPushButton* register_button() const { return register_button_; }
    // The picture fetch started by the last login; null when none runs or it has finished.
    QThread* picture_thread() const { return picture_thread_; }

private:
    QWidget* make_login_panel();
    QWidget* make_registration_panel();
    void centre_on_screen();
    void show_panel(QWidget* panel);

    void on_login();
    bool login_fields_filled();
    void keep_for_offline();
    void fetch_store_pictures();

    void on_register();
    bool registration_fields_filled();

    StoreSession& session_;
    QStackedWidget* panels_;
    QWidget* login_panel_;
    QLineEdit* account_field_;
    QLineEdit* password_field_;
    QPushButton* login_button_;
    QPushButton* to_registration_;
    QLabel* renewal_notice_;
    bool renewing_ = false;
    QWidget* registration_panel_;
    QLineEdit* new_account_field_;
    QLineEdit* new_password_field_;
    QLineEdit* new_name_field_;
    QComboBox* new_post_chooser_;
    QLineEdit* manager_password_field_;
    QPushButton* register_button_;
    QPointer<QThread> picture_thread_;
};

// The login window for the session's operator again, over the window in front; true when they logged in.
bool renew_operator_login(StoreSession& session);
