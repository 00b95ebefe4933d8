#pragma once
// The manager-password window, the gate of every sensitive operation: one password box checked by the
// server (which also approves the privileged command that follows). Each opening starts unverified;
// offline it refuses at once.
#include <QDialog>

class QLineEdit;
struct StoreSession;
class QPushButton;

inline const QString kGateNotConfirmed = QStringLiteral("密码验证错误！删除失败");

// Whether the typed password is the store's manager password (the staff store checks it, offline
// against the local 员工表); tells the operator why when it is not ("管理密码输入错误！").
bool manager_password_accepted(StoreSession& session, const QString& password);

class ManagerPasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManagerPasswordWindow(StoreSession& session, QWidget* parent = nullptr);

    // Clears the verified result; offline tells the operator and returns Rejected without showing.
    int exec() override;
    // The confirm button and Enter in the password box.
    void confirm_admin_password();
    // True only when the password of this opening was confirmed.
    bool verified() const { return verified_; }

    QLineEdit* password_field() const { return password_field_; }
    QPushButton* ok_button() const { return ok_button_; }
    QPushButton* cancel_button() const { return cancel_button_; }
    QPushButton* help_button() const { return help_button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    StoreSession& session_;
    QLineEdit* password_field_;
    QPushButton* ok_button_;
    QPushButton* cancel_button_;
    QPushButton* help_button_;
    bool verified_ = false;
};

// Opens the window modally; true when it closed with a confirmed password.
bool confirm_manager_password(StoreSession& session, QWidget* parent = nullptr);
// The gate of every sensitive operation: true when the password was confirmed; otherwise the operator
// is told "密码验证错误！删除失败" and the caller abandons its action.
bool admin_gate_passed(StoreSession& session, QWidget* parent = nullptr);
