#pragma once
// "提现": the store's withdrawable online funds and the amount a withdrawal would pay out after the
// 3 % fee. The window shows and checks only: no withdrawal is saved here.
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
struct StoreSession;

class WithdrawalWindow : public QWidget {
    Q_OBJECT
public:
    explicit WithdrawalWindow(StoreSession& session, QWidget* parent = nullptr);

    // An amount above the withdrawable one is refused and the box reset to "0"; else 实际到账 follows.
    void amount_changed();

    QTabWidget* pages() const { return pages_; }
    QLabel* available_label() const { return available_label_; }
    QLineEdit* amount_field() const { return amount_field_; }
    QLabel* paid_out_label() const { return paid_out_label_; }

private:
    QTabWidget* pages_;
    QLabel* available_label_;
    QLineEdit* amount_field_;
    QLabel* paid_out_label_;
};

// Not modal, on its first page.
void open_withdrawal_window(StoreSession& session, QWidget* parent = nullptr);
