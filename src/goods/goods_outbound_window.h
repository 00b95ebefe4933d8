#pragma once
// "商品批量出库": goods chosen from the store's list with a quantity each, taken out of stock in one
// operation under the administrator password, and the form "商品出库单" printed.
#include "goods/goods_store.h"
#include "platform/print_device.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class GoodsOutboundWindow : public QDialog {
    Q_OBJECT
public:
    explicit GoodsOutboundWindow(StoreSession& session, QWidget* parent = nullptr);

    // The chosen goods with the typed quantity joins the outbound list (a goods already listed takes
    // the sum); a quantity that is no whole number ≥ 1 or passes the stock is refused at its box.
    void add_outbound_line();
    void confirm_outbound();

    QComboBox* goods_box() const { return goods_box_; }
    QLineEdit* quantity_box() const { return quantity_box_; }
    QPushButton* add_button() const { return add_button_; }
    QTreeWidget* outbound_list() const { return outbound_list_; }
    QLineEdit* password_box() const { return password_box_; }
    QPushButton* confirm_button() const { return confirm_button_; }
    PrintDevice& print_device() { return device_; }
    QList<OutboundLine> lines() const;

private:
    void load_goods();

    StoreSession& session_;
    PrintDevice device_;
    QList<GoodsRecord> goods_;
    QComboBox* goods_box_;
    QLineEdit* quantity_box_;
    QPushButton* add_button_;
    QTreeWidget* outbound_list_;
    QLineEdit* password_box_;
    QPushButton* confirm_button_;
};
