#pragma once
// "超市收银": goods picked from the category tree or scanned, sold to a walk-in customer paying by a
// payment method or to a member paying from the stored-value card (its password asked when it has
// one), online and offline; stock, takings, the log line naming the commission person and the receipt.
#include "goods/goods_cart.h"
#include "platform/print_device.h"
#include "sales/group_buy_store.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class SupermarketCheckoutWindow : public QDialog {
    Q_OBJECT
public:
    explicit SupermarketCheckoutWindow(StoreSession& session, QWidget* parent = nullptr);

    // The goods list, the staff picker and the category tree, from the server or the local tables.
    void load_checkout_goods();
    // One unit of a tree entry ("可乐￥3_100_") or of the scanned goods into the cart.
    void pick_tree_entry(QTreeWidgetItem* item);
    void scan_bar_code();
    // Delete: the selected cart line goes.
    void remove_selected_line();
    void confirm_supermarket_checkout();

    QTreeWidget* goods_list() const { return goods_list_; }
    QTreeWidget* category_tree() const { return category_tree_; }
    QComboBox* staff_picker() const { return staff_picker_; }
    QTreeWidget* cart() const { return cart_; }
    QLineEdit* scan_box() const { return scan_box_; }
    QLineEdit* discount_box() const { return discount_box_; }
    QLineEdit* card_box() const { return card_box_; }
    QLineEdit* method_field() const { return method_field_; }
    QPushButton* payment_button(const QString& method) const;
    QLabel* total_label() const { return total_label_; }
    QLabel* count_label() const { return count_label_; }
    QPushButton* confirm_button() const { return confirm_button_; }
    PrintDevice& print_device() { return device_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add_unit(const TreeEntry& goods, CartPick pick);
    void show_cart();
    // A member sale: the card read and, when it has one, its password asked; nullopt stops the sale.
    std::optional<MemberCardInfo> paying_card(const QString& total);

    StoreSession& session_;
    std::optional<GroupBuyCode> group_buy_code_; // entered when 团购 was chosen last
    PrintDevice device_;
    QList<CheckoutGoods> goods_;
    QList<CartLine> lines_;
    QTreeWidget* goods_list_;
    QTreeWidget* category_tree_;
    QComboBox* staff_picker_;
    QTreeWidget* cart_;
    QLineEdit* scan_box_;
    QLineEdit* discount_box_;
    QLineEdit* card_box_;
    QLineEdit* method_field_;
    QList<QPushButton*> payment_buttons_;
    QLabel* total_label_;
    QLabel* count_label_;
    QPushButton* confirm_button_;
};

void open_supermarket_checkout(StoreSession& session, QWidget* parent = nullptr);
