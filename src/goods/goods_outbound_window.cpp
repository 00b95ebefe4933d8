/*
 * Collects goods and quantities into an outbound list, then takes them out of stock once the
 * manager password is accepted. goods_ and the drop-down run in parallel, so the selected index
 * leads to the record. The pending lines exist only as rows of the tree: add_outbound_line writes
 * them, lines reads them back, and confirm_outbound sends them, prints the form and starts afresh
 * with reloaded stocks.
 */
#include "goods/goods_outbound_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/number_text.h"
#include "printing/goods_receipts.h"
#include "printing/receipt_layout.h"
#include "sales/staff_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

GoodsOutboundWindow::GoodsOutboundWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), goods_box_(new QComboBox), quantity_box_(new QLineEdit),
      add_button_(new QPushButton(QStringLiteral("加入出库单"))), outbound_list_(new QTreeWidget),
      password_box_(new QLineEdit), confirm_button_(new QPushButton(QStringLiteral("确认出库"))) {
    setWindowTitle(QStringLiteral("商品批量出库"));
    resize(560, 460);
    goods_box_->setMinimumWidth(240);
    quantity_box_->setPlaceholderText(QStringLiteral("出库数量"));
    password_box_->setEchoMode(QLineEdit::Password);
    password_box_->setPlaceholderText(QStringLiteral("管理员密码"));
    // Enter in the quantity or password box has its own connection below; an auto-default button
    // would be pressed by the same key.
    for (QPushButton* button : {add_button_, confirm_button_})
        button->setAutoDefault(false);
    outbound_list_->setHeaderLabels({QStringLiteral("商品名称"), QStringLiteral("原有库存"), QStringLiteral("出库数量")});
    outbound_list_->setRootIsDecorated(false);
    outbound_list_->header()->setSectionResizeMode(QHeaderView::Stretch);

    auto* pick = new QGridLayout;
    pick->addWidget(new QLabel(QStringLiteral("商品")), 0, 0);
    pick->addWidget(goods_box_, 0, 1);
    pick->addWidget(new QLabel(QStringLiteral("数量")), 0, 2);
    pick->addWidget(quantity_box_, 0, 3);
    pick->addWidget(add_button_, 0, 4);
    pick->setColumnStretch(1, 1);
    auto* confirm = new QHBoxLayout;
    confirm->addWidget(new QLabel(QStringLiteral("管理员密码")));
    confirm->addWidget(password_box_, 1);
    confirm->addWidget(confirm_button_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addWidget(outbound_list_, 1);
    layout->addLayout(confirm);

    connect(add_button_, &QPushButton::clicked, this, &GoodsOutboundWindow::add_outbound_line);
    connect(quantity_box_, &QLineEdit::returnPressed, this, &GoodsOutboundWindow::add_outbound_line);
    connect(confirm_button_, &QPushButton::clicked, this, &GoodsOutboundWindow::confirm_outbound);
    connect(password_box_, &QLineEdit::returnPressed, this, &GoodsOutboundWindow::confirm_outbound);
    load_goods();
}

void GoodsOutboundWindow::load_goods() {
    // If the load fails the box stays empty and its index is -1, so add_outbound_line refuses even
    // though goods_ still holds the former list.
    goods_box_->clear();
    const auto list = goods::list(session_);
    if (!list) {
        show_failure(list.error());
        return;
    }
    goods_ = *list;
    // One entry for each record in the same order, with none skipped or sorted; otherwise the
    // index would lead to other goods.
    for (const GoodsRecord& goods : goods_)
        goods_box_->addItem(goods.name + QStringLiteral("（库存:") + goods.stock + QStringLiteral("）"));
}

QList<OutboundLine> GoodsOutboundWindow::lines() const {
    QList<OutboundLine> lines;
    for (int i = 0; i < outbound_list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = outbound_list_->topLevelItem(i);
        // Columns 0 to 2 are name, stock before and quantity, as add_outbound_line and the header
        // set them.
        lines << OutboundLine{row->text(0), row->text(1), row->text(2)};
    }
    return lines;
}

void GoodsOutboundWindow::add_outbound_line() {
    const int index = goods_box_->currentIndex();
    if (index < 0 || index >= goods_.size()) {
        show_message(QStringLiteral("未选中项目！"));
        return;
    }
    const GoodsRecord& goods = goods_[index];
    // Goods are matched by name, so each name has one row and a second entry raises its quantity.
    QTreeWidgetItem* listed = nullptr;
    for (int i = 0; i < outbound_list_->topLevelItemCount() && !listed; ++i)
        if (outbound_list_->topLevelItem(i)->text(0) == goods.name)
            listed = outbound_list_->topLevelItem(i);
    OutboundLine line{goods.name, goods.stock, quantity_box_->text().trimmed()};
    // The typed quantity is checked by itself first, so that only an accepted one goes into the
    // sum.
    if (refuse_given(quantity_box_, goods::outbound_refusal(line)))
        return;
    if (listed) {
        // The sum is checked again, as two quantities may each pass and together exceed the stock:
        // with 100 in stock, 60 listed and 50 typed, 110 goes to the check. The row changes only
        // after that, so a refusal leaves 60.
        line.quantity = number_to_text(text_to_number(listed->text(2)) + text_to_number(line.quantity));
        if (refuse_given(quantity_box_, goods::outbound_refusal(line)))
            return;
        listed->setText(2, line.quantity);
    } else {
        outbound_list_->addTopLevelItem(new QTreeWidgetItem({line.name, line.stock_before, line.quantity}));
    }
    quantity_box_->clear();
}

void GoodsOutboundWindow::confirm_outbound() {
    if (refuse_empty(password_box_, QStringLiteral("请输入管理员密码！")))
        return;
    // Read once, so that the stock request and the printed form hold the same lines, and still
    // hold them after the list is cleared.
    const QList<OutboundLine> outbound = lines();
    if (outbound.isEmpty()) {
        show_message(QStringLiteral("请先加入出库的商品！"));
        return;
    }
    confirm_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { confirm_button_->setEnabled(true); });
    // The password must be accepted before the stock is touched. When either request fails, the
    // list and the password stay for another try.
    if (const auto approved = staff::check_manager_password(session_, password_box_->text()); !approved) {
        show_failure(approved.error());
        return;
    }
    if (const auto taken = goods::take_out(session_, outbound); !taken) {
        show_failure(taken.error());
        return;
    }
    ReceiptWindow form = open_receipt_window(session_.account);
    form.text = outbound_form_text(session_.store, outbound, time_text(), session_.operator_name);
    // The outbound stands whatever the printer does; the operator is told why there is no form.
    (void)passed(print_checkout_receipt(device_, form, {session_.account, session_.store, session_.stub_flag}));
    show_message(QStringLiteral("出库成功！"));
    // Cleared so that a second confirm cannot take the same lines out again.
    outbound_list_->clear();
    password_box_->clear();
    // Later lines take their stock before from goods_, which has to show the reduced numbers.
    load_goods();
}
