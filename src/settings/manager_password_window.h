#pragma once
// The manager-password window: one password field. Sensitive operations open it modally and read
// the verified flag once it has closed; the flag is cleared every time the window opens, so an
// earlier approval is never reused.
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

    // The result of the last opening: set only when the typed password was accepted.
    static bool verified();

    QLineEdit* password_field() const { return password_field_; }
    QPushButton* ok_button() const { return ok_button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check_password();

    QLineEdit* password_field_;
    QPushButton* ok_button_;
};

// Opens the window modally and returns its verified flag.
bool confirm_manager_password(QWidget* parent = nullptr);
