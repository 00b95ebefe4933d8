#pragma once
// The group-buy code entry (modal): platform, code and amount; Enter or the button records the code
// once and closes the window.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
struct StoreSession;

class GroupBuyEntryWindow : public QDialog {
    Q_OBJECT
public:
    explicit GroupBuyEntryWindow(StoreSession& session, QWidget* parent = nullptr);

    void save();

    QComboBox* merchant_list() const { return merchant_list_; }
    QLineEdit* code_field() const { return code_field_; }
    QLineEdit* amount_field() const { return amount_field_; }
    QPushButton* save_button() const { return save_button_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    StoreSession& session_;
    QComboBox* merchant_list_;
    QLineEdit* code_field_;
    QLineEdit* amount_field_;
    QPushButton* save_button_;
};

// Opens the entry window modally (the group-buy choices of the checkout windows).
void open_group_buy_entry(StoreSession& session, QWidget* parent = nullptr);
