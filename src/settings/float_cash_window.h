#pragma once
// The float cash window "底钱设置": the day's 底钱 set under the manager password, online or offline.
#include <QDialog>

class QLineEdit;
class QPushButton;
struct StoreSession;

inline const QString kFloatCashAmountRefused = QStringLiteral("请输入大于等于0的数值！");

class FloatCashWindow : public QDialog {
    Q_OBJECT
public:
    explicit FloatCashWindow(StoreSession& session, QWidget* parent = nullptr);

    void save();
    // Today's date in the date box ("2027年1月2日"), the focus in the amount.
    void init_float_cash_window();

    QLineEdit* date_edit() const { return date_edit_; }
    QLineEdit* amount_edit() const { return amount_edit_; }
    QLineEdit* password_edit() const { return password_edit_; }
    QPushButton* save_button() const { return save_button_; }

private:
    // True when the typed amount was refused (the message has been shown).
    bool refuse_amount();

    StoreSession& session_;
    QLineEdit* date_edit_;
    QLineEdit* amount_edit_;
    QLineEdit* password_edit_;
    QPushButton* save_button_;
};
