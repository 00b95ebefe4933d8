/*
 * Runs one supermarket sale in a modal dialog, from picking goods to the printed receipt. Goods
 * come in by a click in the category tree or by a bar code, and both ways end in add_unit. lines_
 * is the cart itself; table, total and count are redrawn from it by show_cart, which has to follow
 * each change. Confirming checks the inputs, builds a GoodsSale, reads the member card if a number
 * was typed, settles, prints and closes.
 */
#include "goods/supermarket_checkout_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/number_text.h"
#include "printing/goods_receipts.h"
#include "printing/receipt_layout.h"
#include "sales/booking_store.h"
#include "sales/card_password_prompt.h"
#include "sales/card_payment_store.h"
#include "sales/group_buy_entry_window.h"
#include "sales/payment_buttons.h"
#include "sales/staff_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Discounts are typed in tenths of the price: 10 leaves it unchanged and 5 halves it. The field is
// read when the sale is confirmed, so the total label does not show its effect.
const QString kDiscountHint =
    QStringLiteral("可以在选择完商品后选择是否打折，10表示不打折，5表示打5折，注:只在最后输入折扣有效！");

QTreeWidget* report_list(const QStringList& columns) {
    auto* list = new QTreeWidget;
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}
} // namespace

SupermarketCheckoutWindow::SupermarketCheckoutWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session),
      goods_list_(report_list({"商品名称", "商品单价", "商品库存", "条码", "分类", "类目"})),
      category_tree_(new QTreeWidget), staff_picker_(new QComboBox),
      cart_(report_list({"商品名称", "单价", "数量", "库存", "金额"})), scan_box_(new QLineEdit),
      discount_box_(new QLineEdit(QStringLiteral("10"))), card_box_(new QLineEdit), method_field_(new QLineEdit),
      total_label_(new QLabel(QStringLiteral("0"))), count_label_(new QLabel(QStringLiteral("0"))),
      confirm_button_(new QPushButton(QStringLiteral("确认收银"))) {
    setWindowTitle(QStringLiteral("超市收银"));
    resize(1000, 640); // within a 1024 × 768 screen
    category_tree_->setHeaderLabel(QStringLiteral("商品分类"));
    scan_box_->setPlaceholderText(QStringLiteral("扫码枪扫描商品条码"));
    discount_box_->setToolTip(kDiscountHint);
    discount_box_->setPlaceholderText(QStringLiteral("10表示不打折"));
    card_box_->setPlaceholderText(QStringLiteral("会员储值卡付款时填写"));
    method_field_->setReadOnly(true);
    method_field_->setPlaceholderText(QStringLiteral("请选择收银方式"));
    confirm_button_->setAutoDefault(false);
    confirm_button_->setMinimumHeight(44);
    QFont big = total_label_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    total_label_->setFont(big);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("扫码：")));
    top->addWidget(scan_box_, 2);
    top->addWidget(new QLabel(QStringLiteral("提成人员：")));
    top->addWidget(staff_picker_, 1);
    top->addWidget(new QLabel(QStringLiteral("折扣：")));
    top->addWidget(discount_box_);
    top->addWidget(new QLabel(QStringLiteral("会员卡号：")));
    top->addWidget(card_box_, 1);

    auto* lists = new QSplitter;
    lists->addWidget(category_tree_);
    lists->addWidget(cart_);
    lists->addWidget(goods_list_);
    lists->setSizes({220, 400, 480});

    auto* methods = new QHBoxLayout;
    methods->addWidget(new QLabel(QStringLiteral("收银方式")));
    methods->addWidget(method_field_);
    // Runs on each choice of a method. Choosing 团购 replaces the stored code with the result of the
    // entry window; another method resets it, so a code entered for an abandoned choice does not
    // go into the sale.
    payment_buttons_ = add_payment_buttons(methods, this, [this](const QString& method) {
        method_field_->setText(method);
        group_buy_code_ = method == QStringLiteral("团购") ? open_group_buy_entry(session_, this) : std::nullopt;
    });
    methods->addStretch(1);
    methods->addWidget(new QLabel(QStringLiteral("数量：")));
    methods->addWidget(count_label_);
    methods->addWidget(new QLabel(QStringLiteral("合计：")));
    methods->addWidget(total_label_);
    methods->addWidget(confirm_button_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lists, 1);
    layout->addLayout(methods);

    connect(category_tree_, &QTreeWidget::itemClicked, this, &SupermarketCheckoutWindow::pick_tree_entry);
    connect(scan_box_, &QLineEdit::returnPressed, this, &SupermarketCheckoutWindow::scan_bar_code);
    connect(confirm_button_, &QPushButton::clicked, this, &SupermarketCheckoutWindow::confirm_supermarket_checkout);
    load_checkout_goods();
    scan_box_->setFocus();
}

// Relies on payment_buttons_ being in the order of payment_method_texts(). An unknown method gives
// index -1 and so nullptr, which callers have to check for.
QPushButton* SupermarketCheckoutWindow::payment_button(const QString& method) const {
    const qsizetype index = bookings::payment_method_texts().indexOf(method);
    return index < 0 ? nullptr : payment_buttons_[index];
}

void SupermarketCheckoutWindow::load_checkout_goods() {
    // Loading again shows each goods once.
    goods_list_->clear();
    // Emptied before the request, so after a failed load a scan cannot match old rows. The early
    // return then leaves the staff picker and the tree as they were.
    goods_.clear();
    const auto goods = goods_sale::load_checkout_goods_rows(session_);
    if (!goods) {
        show_failure(goods.error());
        return;
    }
    goods_ = *goods;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(goods_.size());
    for (const CheckoutGoods& row : goods_)
        rows << new QTreeWidgetItem({row.name, row.price, row.stock, row.bar_code, row.kind, row.category});
    goods_list_->addTopLevelItems(rows);

    staff_picker_->clear();
    const auto staff = staff::names(session_);
    if (!staff)
        show_failure(staff.error());
    else
        for (const QString& name : *staff)
            staff_picker_->addItem(name, 0);

    category_tree_->clear();
    QList<QTreeWidgetItem*> branches;
    // The leading :: is needed because the member category_tree() hides the free function of the
    // same name.
    for (const CategoryBranch& branch : ::category_tree(goods_)) {
        auto* top = new QTreeWidgetItem({branch.category});
        QList<QTreeWidgetItem*> children;
        children.reserve(branch.entries.size());
        for (const QString& entry : branch.entries) {
            children << new QTreeWidgetItem({shown_tree_entry(entry)});
            // The node shows a display form of the entry, so the raw entry is kept in the item's
            // data for pick_tree_entry to parse.
            children.last()->setData(0, Qt::UserRole, entry);
        }
        top->addChildren(children);
        branches << top;
    }
    category_tree_->addTopLevelItems(branches);
    category_tree_->expandAll();
}

// Category headings have no parent and are ignored; only their children carry an entry to sell.
void SupermarketCheckoutWindow::pick_tree_entry(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return;
    add_unit(parse_tree_entry(item->data(0, Qt::UserRole).toString()), CartPick::tree);
}

void SupermarketCheckoutWindow::scan_bar_code() {
    const QString code = scan_box_->text();
    // Cleared before the lookup, so the next scan starts in an empty box whether or not this code
    // is found.
    scan_box_->clear();
    const CheckoutGoods* goods = scanned_goods(goods_, code);
    if (!goods) {
        show_message(QStringLiteral("未找到该扫码产品！"));
        return;
    }
    add_unit({goods->name, goods->price, goods->stock}, CartPick::scan);
}

void SupermarketCheckoutWindow::add_unit(const TreeEntry& goods, CartPick pick) {
    if (const auto refused = add_cart_unit(lines_, goods, pick)) {
        show_message(*refused);
        return;
    }
    show_cart();
}

// Rebuilds the table so that row n is lines_[n], which remove_selected_line depends on. clear()
// loses the selection, so the row number is noted first and restored if it still exists. With
// three lines, deleting row 1 selects the former third line; deleting row 2 leaves nothing
// selected, since 2 is not below the new count of 2.
void SupermarketCheckoutWindow::show_cart() {
    const int selected = cart_->currentIndex().row();
    cart_->clear();
    for (const CartLine& line : lines_)
        cart_->addTopLevelItem(new QTreeWidgetItem({line.name, line.price, line.quantity, line.stock, line.amount}));
    if (selected >= 0 && selected < cart_->topLevelItemCount())
        cart_->setCurrentItem(cart_->topLevelItem(selected));
    total_label_->setText(cart_total(lines_));
    count_label_->setText(cart_count(lines_));
}

void SupermarketCheckoutWindow::remove_selected_line() {
    const int row = cart_->currentIndex().row();
    if (row < 0 || row >= lines_.size())
        return;
    lines_.removeAt(row);
    show_cart();
}

// Delete is left to the scan and discount boxes while they have the focus, so that editing text
// there does not remove a cart line.
void SupermarketCheckoutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !scan_box_->hasFocus() && !discount_box_->hasFocus()) {
        remove_selected_line();
        return;
    }
    // Enter belongs to the scan box; it never confirms the sale.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void SupermarketCheckoutWindow::confirm_supermarket_checkout() {
    // The label stands in for the cart: it starts as 0 and show_cart writes cart_total(lines_)
    // into it. A total of 0 therefore counts as nothing to sell.
    if (total_label_->text() == QStringLiteral("0")) {
        show_message(QStringLiteral("没有收银操作无法确认！"));
        return;
    }
    const QString card_number = card_box_->text().trimmed();
    if (card_number.isEmpty() && method_field_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return;
    }
    const auto discount = discount_value(discount_box_->text());
    if (refuse_when(!discount, discount_box_, kDiscountRefused))
        return;
    // Blocks a second click while the sale is being settled; the guard enables the button again on
    // each way out, including a refused card or a failed settlement.
    confirm_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { confirm_button_->setEnabled(true); });
    // An empty discount field is recorded as 10. The total here is the discounted one, and it is
    // also the amount the card is looked up with; the empty braces leave the card unset until
    // paying_card fills it.
    GoodsSale sale{lines_, discount_box_->text().isEmpty() ? QStringLiteral("10") : discount_box_->text(),
                   goods_sale::discounted_total(lines_, *discount), method_field_->text(),
                   staff_picker_->currentText(), {}, group_buy_code_};
    if (!card_number.isEmpty()) {
        sale.card = paying_card(sale.total);
        if (!sale.card)
            return;
    }
    // On failure the window stays open with the cart intact, so the operator can try again. The
    // receipt is built only after success because it prints the balance returned here.
    const auto balance_after = goods_sale::settle(session_, sale);
    if (!balance_after) {
        show_failure(balance_after.error());
        return;
    }
    ReceiptWindow receipt = open_receipt_window(session_.account);
    receipt.text = supermarket_receipt_text({session_.store, sale.lines, !session_.offline, sale.total, time_text(),
                                             session_.operator_name, card_number, *balance_after});
    // The sale stands whatever the printer does; the operator is told why there is no receipt.
    (void)passed(print_checkout_receipt(device_, receipt, {session_.account, session_.store, session_.stub_flag}));
    accept();
}

// Returns nullopt on a failed card lookup, after showing the reason, and when the password is not
// given. The lookup comes first, so a refused card asks for no password.
std::optional<MemberCardInfo> SupermarketCheckoutWindow::paying_card(const QString& total) {
    const QString card_number = card_box_->text().trimmed();
    const auto card = card_payments::card_to_pay(session_, card_number, text_to_number(total));
    if (!card) {
        show_failure(card.error());
        return std::nullopt;
    }
    if (!card_password_given(session_, card_number, card->has_password, this))
        return std::nullopt;
    return *card;
}

void open_supermarket_checkout(StoreSession& session, QWidget* parent) {
    SupermarketCheckoutWindow(session, parent).exec();
}
