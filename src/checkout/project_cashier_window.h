#pragma once
// "非会员收费": the service cashier for walk-in customers. One tile per service item (item button,
// count, minus), the package ticket, voucher and trial card lists, quick amounts, the payment method
// and the received amount; the sale is booked as one operation and its receipt printed.
#include "checkout/cashier_store.h"
#include "platform/print_device.h"
#include "sales/group_buy_store.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class ProjectCashierWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProjectCashierWindow(StoreSession& session, QWidget* parent = nullptr);
    ~ProjectCashierWindow() override;

    void load_cashier_items();
    // Moves the item panel by steps × 50 (a wheel step is one).
    void scroll_item_panel(int steps);
    void settle_project_checkout();

    struct Tile {
        QPushButton* item;
        QLabel* count;
        QPushButton* minus;
        QString name;
        QString price;
    };
    const QList<Tile>& tiles() const { return tiles_; }
    QWidget* item_panel() const { return item_panel_; }
    int panel_top() const;
    QScrollBar* panel_scroll_bar() const { return scroll_bar_; }
    QComboBox* ticket_list() const { return ticket_list_; }
    QComboBox* voucher_list() const { return voucher_list_; }
    QComboBox* trial_card_list() const { return trial_card_list_; }
    const QList<QPushButton*>& quick_amount_buttons() const { return quick_amounts_; }
    QPushButton* payment_button(const QString& method) const;
    QPushButton* group_buy_button() const { return group_buy_button_; }
    QLineEdit* method_field() const { return method_field_; }
    QLabel* total_label() const { return total_label_; }
    QLineEdit* received_field() const { return received_field_; }
    QPushButton* lock_button() const { return lock_button_; }
    QLineEdit* change_field() const { return change_field_; }
    QPushButton* settle_button() const { return settle_button_; }
    PrintDevice& print_device() { return device_; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    Tile add_tile(const CashierItem& item, int index);
    void change_count(const Tile& tile, int step);
    void add_quick_amount(QPushButton* button);
    double due() const;
    void refresh_due();
    void refresh_change();
    std::optional<CashierEntry> chosen(QComboBox* list, const QList<CashierEntry>& entries) const;

    StoreSession& session_;
    std::optional<GroupBuyCode> group_buy_code_; // entered when 团购 was chosen last
    PrintDevice device_;
    QWidget* item_clip_;
    QWidget* item_panel_;
    QScrollBar* scroll_bar_;
    QList<Tile> tiles_;
    CashierLists lists_;
    bool items_loaded_ = false;
    double items_total_ = 0;
    double quick_total_ = 0;
    QComboBox* ticket_list_;
    QComboBox* voucher_list_;
    QComboBox* trial_card_list_;
    QList<QPushButton*> quick_amounts_;
    QList<QPushButton*> payment_buttons_;
    QPushButton* group_buy_button_;
    QLineEdit* method_field_;
    QLabel* total_label_;
    QLabel* due_label_;
    QLineEdit* received_field_;
    QPushButton* lock_button_;
    QLineEdit* change_field_;
    QPushButton* settle_button_;
};

// Opens the cashier modally.
void open_project_cashier(StoreSession& session, QWidget* parent = nullptr);
