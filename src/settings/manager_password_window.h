#pragma once
// The manager-password window: one password field. Sensitive operations open it modally; exec()
// returns Accepted only when the typed password was accepted, so an earlier approval is never reused.
#include <QDialog>

class QLineEdit;
struct StoreSession;
class QPushButton;

// Whether the typed password is the store's manager password (the staff store checks it); tells the
// operator why when it is not ("管理密码输入错误！" for a wrong password).
bool manager_password_accepted(StoreSession& session, const QString& password);

class ManagerPasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManagerPasswordWindow(StoreSession& session, QWidget* parent = nullptr);

    QLineEdit* password_field() const { return password_field_; }
    QPushButton* ok_button() const { return ok_button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check_password();

    StoreSession& session_;
    QLineEdit* password_field_;
    QPushButton* ok_button_;
};

// Opens the window modally; true when it closed with an accepted password.
bool confirm_manager_password(StoreSession& session, QWidget* parent = nullptr);
