#pragma once
// The member checkout of one card: one row per service item (quantity box, item button, amount), the
// card's data and photo, the items the card includes with this sale's uses, the split between the
// card's balance and the payment method, and the checkout: the card's password when the sale takes
// from a card that has one, the freeze prompts, the sale written as one operation, the member's
// message and the receipt.
#include "core/member_checkout_rules.h"
#include "platform/print_device.h"
#include "sales/group_buy_store.h"
#include "sales/member_card_store.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class DeskClockWindow;
class HelpTopicsWindow;

class MemberCheckoutWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the items and the card; a card the store does not have leaves the card fields empty.
    MemberCheckoutWindow(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
    ~MemberCheckoutWindow() override;

    struct Row {
        QLineEdit* quantity;
        QPushButton* button;
        QLabel* amount;
        QString name;
        double price = 0;
        double amount_value = 0;
    };
    const QList<Row>& rows() const { return rows_; }
    const MemberCardInfo& card() const { return card_; }
    const PaymentSplit& split() const { return split_; }
    QTreeWidget* included_list() const { return included_list_; }
    QLabel* card_label(const QString& field) const;
    QLabel* photo_label() const { return photo_label_; }
    // The member's photo is being fetched from the picture server; photo_fetched() tells its end.
    bool photo_loading() const { return photo_loading_; }
    QLabel* cash_due_label() const { return cash_due_label_; }
    QLabel* balance_part_label() const { return balance_part_label_; }
    QLabel* total_label() const { return total_label_; }
    QLineEdit* method_field() const { return method_field_; }
    QPushButton* payment_button(const QString& method) const;
    QLineEdit* received_field() const { return received_field_; }
    QLineEdit* change_field() const { return change_field_; }
    QPushButton* checkout_button() const { return checkout_button_; }
    QPushButton* points_button() const { return points_button_; }
    QPushButton* details_button() const { return details_button_; }
    // The small buttons of this card: "日常账务", "冻结", "卡类型", "充值".
    QPushButton* side_button(const QString& caption) const;
    PrintDevice& print_device() { return device_; }

    // The item button: one more after the card's guards. The right click: one less, down to 0.
    void add_one(int row);
    void remove_one(int row);
    void member_checkout();
    // The toolbar's region: 2 toggles the desk clock, 6 the help topics; the others open nothing.
    static constexpr int kClockRegion = 2;
    static constexpr int kHelpRegion = 6;
    void toolbar_region_click(int region);
    DeskClockWindow* clock_window() const;
    HelpTopicsWindow* help_window() const;

signals:
    void consumption_details_requested(const QString& card_number);
    void photo_fetched();

protected:
    void done(int result) override;

private:
    void load_rows();
    void load_card(const QString& card_number);
    void show_photo();
    void show_photo_image(const QImage& photo);
    void quantity_changed(int row);
    void show_money();
    bool card_usable();
    QList<ItemUse> item_uses() const;
    QTreeWidgetItem* included_item(const QString& name) const;
    // The freeze prompts; false when the checkout stops here.
    bool passes_card_kind_checks(const QList<ItemUse>& uses, bool& freeze);
    void finish_sale(const struct MemberSale& sale, const MemberCardInfo& after);
    void open_points();
    void add_side_buttons(class QHBoxLayout* row);
    // After a window that may freeze or recharge the card: its state again, and its balance while the
    // sale is still empty (the split stands on the balance it started from).
    void reload_card_state();

    StoreSession& session_;
    std::optional<GroupBuyCode> group_buy_code_; // entered when 团购 was chosen last
    PrintDevice device_;
    MemberCardInfo card_;
    QList<Row> rows_;
    PaymentSplit split_;
    QWidget* row_panel_;
    QList<QLabel*> card_labels_;
    QLabel* photo_label_;
    bool photo_loading_ = false;
    QTreeWidget* included_list_;
    QLabel* cash_due_label_;
    QLabel* balance_part_label_;
    QLabel* total_label_;
    QLineEdit* method_field_;
    QList<QPushButton*> payment_buttons_;
    QLineEdit* received_field_;
    QLineEdit* change_field_;
    QPushButton* checkout_button_;
    QPushButton* points_button_;
    QPushButton* details_button_;
    QList<QPushButton*> side_buttons_;
    QPointer<DeskClockWindow> clock_window_;
    QPointer<HelpTopicsWindow> help_window_;
};

// "会员刷卡": asks the card number, then opens the checkout, or says "未找到卡片信息！".
void open_member_checkout(StoreSession& session, QWidget* parent = nullptr);
// The checkout of a known card number, or "未找到卡片信息！".
void open_member_checkout_for(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
