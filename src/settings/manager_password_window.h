#pragma once
// The manager-password window: one password field. Sensitive operations open it modally; exec()
// returns Accepted only when the typed password was accepted, so an earlier approval is never reused.
#include <QDialog>

class QLineEdit;
class QPushButton;

// Whether the typed password is the store's manager password. Online the server checks it
// (command 9, which also approves the privileged command that follows); offline the local staff table
// does. Tells the operator why when it is not ("管理密码输入错误！" for a wrong password).
bool manager_password_accepted(const QString& password);

class ManagerPasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManagerPasswordWindow(QWidget* parent = nullptr);

    QLineEdit* password_field() const { return password_field_; }
    QPushButton* ok_button() const { return ok_button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check_password();

    QLineEdit* password_field_;
    QPushButton* ok_button_;
};

// Opens the window modally; true when it closed with an accepted password.
bool confirm_manager_password(QWidget* parent = nullptr);
