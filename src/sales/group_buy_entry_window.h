#pragma once
// The group-buy code entry (modal): platform, code and amount; Enter or the button checks the code
// (free in this store) and closes the window. The sale it pays records it.
#include "sales/group_buy_store.h"

#include <QDialog>
#include <optional>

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
    // The checked code once the window was closed by saving.
    const std::optional<GroupBuyCode>& entered() const { return entered_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    StoreSession& session_;
    QComboBox* merchant_list_;
    QLineEdit* code_field_;
    QLineEdit* amount_field_;
    QPushButton* save_button_;
    std::optional<GroupBuyCode> entered_;
};

// Opens the entry window modally (the group-buy choices of the checkout windows): the code entered, or
// none when the window was closed without one.
std::optional<GroupBuyCode> open_group_buy_entry(StoreSession& session, QWidget* parent = nullptr);
