/*
 * Sells service items to a walk-in customer. Changes to the item counts, quick amounts, ticket or
 * voucher lead to refresh_due(), which works out the amount due and resets the received amount and
 * the change. Counted items are kept both as a running total and in the sale file, which
 * change_count() writes and settling reads back. That file is therefore cleared when the dialog
 * opens, after a booked sale and on destruction. Settling checks the input, books the sale, prints
 * the receipt and closes the dialog.
 */
#include "checkout/project_cashier_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "checkout/cashier_receipt.h"
#include "core/date_text.h"
#include "core/number_text.h"
#include "printing/receipt_layout.h"
#include "sales/booking_store.h"
#include "sales/group_buy_entry_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kPanelTop = 80;
constexpr int kPanelWidth = 340;
constexpr int kVisibleHeight = 500;
// With tiles 40 high, a step of 50 leaves a gap of 10 between them; the step is also the distance
// of one wheel notch.
constexpr int kTileStep = 50;
constexpr int kTileHeight = 40;
// add_quick_amount() reads the value out of the caption, so a caption has to be a plain number and
// the ￥ sign.
const QStringList kQuickAmounts{"10￥", "20￥", "50￥", "100￥"};

QComboBox* entry_list(bool editable = false) {
    auto* list = new QComboBox;
    list->setEditable(editable);
    list->setMinimumWidth(260);
    return list;
}
} // namespace

// item_panel_ is created as a child of item_clip_, so item_clip_ must stay declared before it in
// the class.
ProjectCashierWindow::ProjectCashierWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), item_clip_(new QWidget(this)), item_panel_(new QWidget(item_clip_)),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)), ticket_list_(entry_list()), voucher_list_(entry_list()),
      trial_card_list_(entry_list(true)), group_buy_button_(new QPushButton(QStringLiteral("团购"))),
      method_field_(new QLineEdit), total_label_(new QLabel(QStringLiteral("0"))), due_label_(new QLabel),
      received_field_(new QLineEdit(QStringLiteral("0"))), lock_button_(new QPushButton(QStringLiteral("锁定"))),
      change_field_(new QLineEdit(QStringLiteral("0"))), settle_button_(new QPushButton(QStringLiteral("结算"))) {
    setWindowTitle(QStringLiteral("非会员结算"));
    setFixedSize(900, 640);
    item_clip_->setGeometry(10, kPanelTop, kPanelWidth, kVisibleHeight);
    item_panel_->setGeometry(0, 0, kPanelWidth, kVisibleHeight);
    scroll_bar_->setRange(0, 0);
    // The panel moves against the bar inside the clip, which cuts off what sticks out: at value 50
    // the panel sits at y -50 and the list shows one tile further down.
    connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int position) {
        item_panel_->move(0, -position);
    });
    auto* heading = new QLabel(QStringLiteral("收费项目（点击项目增加一次，点“－”减少一次）"), this);
    heading->setGeometry(10, 40, kPanelWidth, 30);
    method_field_->setReadOnly(true);
    method_field_->setPlaceholderText(QStringLiteral("请选择收银方式"));
    change_field_->setReadOnly(true);
    trial_card_list_->setCurrentText(QString());
    // Keeps Enter in a field from booking the sale.
    settle_button_->setAutoDefault(false);
    settle_button_->setMinimumHeight(44);

    auto* uses = new QGroupBox(QStringLiteral("套票 / 代金券 / 体验卡"));
    auto* use_form = new QGridLayout(uses);
    use_form->setColumnStretch(1, 1);
    use_form->addWidget(new QLabel(QStringLiteral("套票：")), 0, 0);
    use_form->addWidget(ticket_list_, 0, 1);
    use_form->addWidget(new QLabel(QStringLiteral("代金券：")), 1, 0);
    use_form->addWidget(voucher_list_, 1, 1);
    use_form->addWidget(new QLabel(QStringLiteral("体验卡：")), 2, 0);
    use_form->addWidget(trial_card_list_, 2, 1);

    auto* quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("快捷金额：")));
    for (const QString& caption : kQuickAmounts) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, button] { add_quick_amount(button); });
        quick_amounts_ << button;
        quick->addWidget(button);
    }

    auto* method_row = new QHBoxLayout;
    method_row->addWidget(new QLabel(QStringLiteral("收银方式")));
    method_row->addWidget(method_field_, 1);
    auto* methods = new QHBoxLayout;
    for (const QString& method : bookings::payment_method_texts()) {
        // The button for 团购 already exists as a member so that group_buy_button() can return it;
        // the others are made here.
        QPushButton* button = method == QStringLiteral("团购") ? group_buy_button_ : new QPushButton(method);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, method] {
            method_field_->setText(method);
            // Choosing another method drops a code entered earlier, so a code reaches the sale
            // only while 团购 is the method.
            group_buy_code_ = method == QStringLiteral("团购") ? open_group_buy_entry(session_, this) : std::nullopt;
        });
        // Kept in the order of payment_method_texts(), because payment_button() uses an index into
        // that list here.
        payment_buttons_ << button;
        methods->addWidget(button);
    }

    auto* money = new QGridLayout;
    money->addWidget(new QLabel(QStringLiteral("项目合计：")), 0, 0);
    money->addWidget(total_label_, 0, 1);
    money->addWidget(new QLabel(QStringLiteral("应收金额：")), 1, 0);
    money->addWidget(due_label_, 1, 1);
    money->addWidget(new QLabel(QStringLiteral("收款金额：")), 2, 0);
    money->addWidget(received_field_, 2, 1);
    money->addWidget(lock_button_, 2, 2);
    money->addWidget(new QLabel(QStringLiteral("找零：")), 3, 0);
    money->addWidget(change_field_, 3, 1);

    auto* right = new QWidget(this);
    right->setGeometry(kPanelWidth + 40, 40, 900 - kPanelWidth - 50, 590);
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(uses);
    layout->addLayout(quick);
    layout->addLayout(method_row);
    layout->addLayout(methods);
    layout->addLayout(money);
    layout->addStretch(1);
    layout->addWidget(settle_button_);

    // The trial card list is not connected to this, as due() takes no account of it.
    const auto due_changes = [this] { refresh_due(); };
    connect(ticket_list_, &QComboBox::currentIndexChanged, this, due_changes);
    connect(voucher_list_, &QComboBox::currentIndexChanged, this, due_changes);
    // Typing refreshes only the change; refresh_due() would overwrite what is being typed.
    connect(received_field_, &QLineEdit::textChanged, this, [this] { refresh_change(); });
    // Disabling stops typing only; refresh_due() can still set the field.
    connect(lock_button_, &QPushButton::clicked, this, [this] { received_field_->setEnabled(false); });
    connect(settle_button_, &QPushButton::clicked, this, &ProjectCashierWindow::settle_project_checkout);

    // A crash's leftovers are no part of this sale.
    cashier::clear_sale_file();
    load_cashier_items();
    // Needed when loading ended early, since then no list was filled whose index change would have
    // triggered it.
    refresh_due();
}

// Also covers a dialog closed without a sale, whose counted items must not reach the next one.
ProjectCashierWindow::~ProjectCashierWindow() { cashier::clear_sale_file(); }

// Only appends to the tiles and the lists, so it expects them to be empty.
void ProjectCashierWindow::load_cashier_items() {
    const auto lists = cashier::load_lists(session_);
    if (!lists) {
        show_failure(lists.error());
        return;
    }
    lists_ = *lists;
    const int n = int(lists_.items.size());
    // items_loaded_ stays false here and after a failed load; settling passes it on to
    // cashier::sale_refusal().
    if (n == 0) {
        // The template tile stays, disabled.
        tiles_ << add_tile({QString(), QString()}, 1);
        tiles_[0].item->setText(QStringLiteral("项目"));
        tiles_[0].item->setEnabled(false);
        tiles_[0].count->setEnabled(false);
        show_message(QStringLiteral("您还没有设置任何项目，请移步系统设置-项目设置去设置吧！"));
        return;
    }
    items_loaded_ = true;
    // The extra step makes room for the offset of 10 above the first tile. Twelve items give a
    // height of 650 and a scroll range of 150; up to nine fit into 500 and leave the range at 0.
    item_panel_->resize(kPanelWidth, (n + 1) * kTileStep);
    scroll_bar_->setGeometry(item_clip_->x() + kPanelWidth - 28, kPanelTop + 6, 16, kVisibleHeight - 12);
    scroll_bar_->setRange(0, std::max(0, item_panel_->height() - kVisibleHeight));
    scroll_bar_->setSingleStep(kTileStep);
    for (int i = 0; i < n; ++i) {
        tiles_ << add_tile(lists_.items[i], i + 1);
        // Runs pending events between tiles. The new tile is already in tiles_, so its click
        // handlers would find it.
        QCoreApplication::processEvents();
    }
    // The blank first entry stands for no choice, and chosen() subtracts one from the index
    // because of it.
    ticket_list_->addItem(QString());
    for (const CashierEntry& ticket : lists_.tickets)
        ticket_list_->addItem(ticket.text());
    voucher_list_->addItem(QString());
    for (const CashierEntry& voucher : lists_.vouchers)
        voucher_list_->addItem(voucher.text());
    // This list offers the item names only as suggestions for an editable field; settling takes
    // the text, not the index.
    trial_card_list_->addItem(QString());
    for (const CashierItem& item : lists_.items)
        trial_card_list_->addItem(item.name);
    item_panel_->setFocus();
}

// index counts from 1 while tiles_ counts from 0, so the caller must append the returned tile as
// number index for the click handlers to reach the right one.
ProjectCashierWindow::Tile ProjectCashierWindow::add_tile(const CashierItem& item, int index) {
    const int top = 10 + (index - 1) * kTileStep;
    Tile tile{new QPushButton(item.name + QStringLiteral(" ") + item.price + QStringLiteral("￥"), item_panel_),
              new QLabel(QStringLiteral("0"), item_panel_), new QPushButton(QStringLiteral("－"), item_panel_),
              item.name, item.price};
    // The row is laid out from the right: 34 pixels stay free for the scroll bar, then come the
    // minus button and the count, and the item button gets the rest. A minus button 30 wide sits
    // at 276, the count at 231, and the item button is 226 wide.
    const int minus_width = tile.minus->minimumSizeHint().width();
    tile.minus->setGeometry(kPanelWidth - 34 - minus_width, top, minus_width, kTileHeight);
    tile.count->setGeometry(tile.minus->x() - 45, top, 40, kTileHeight);
    tile.count->setAlignment(Qt::AlignCenter);
    tile.item->setGeometry(0, top, tile.count->x() - 5, kTileHeight);
    // The tags by which the count and minus controls belong to their item button.
    const int tag = index == 1 ? 0 : index;
    // The first tile gets 2000, 1000 and 3000 and the second 2002, 1002 and 3002; the ending 1
    // does not occur.
    tile.item->setProperty("tag", 2000 + tag);
    tile.count->setProperty("tag", 1000 + tag);
    tile.minus->setProperty("tag", 3000 + tag);
    tile.item->setProperty("item_name", item.name);
    tile.item->setProperty("item_price", item.price);
    tile.item->setAutoDefault(false);
    tile.minus->setAutoDefault(false);
    // The tile is looked up at the click, because it joins tiles_ only after this method returns.
    connect(tile.item, &QPushButton::clicked, this, [this, index] { change_count(tiles_[index - 1], 1); });
    connect(tile.minus, &QPushButton::clicked, this, [this, index] { change_count(tiles_[index - 1], -1); });
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    for (QWidget* control : {static_cast<QWidget*>(tile.item), static_cast<QWidget*>(tile.count),
                             static_cast<QWidget*>(tile.minus)})
        control->show();
    return tile;
}

int ProjectCashierWindow::panel_top() const { return kPanelTop - scroll_bar_->value(); }

void ProjectCashierWindow::scroll_item_panel(int steps) {
    // Positive steps scroll towards the top: one step from 120 goes to 70. The scroll bar itself
    // keeps the value within its range.
    scroll_bar_->setValue(scroll_bar_->value() - steps * kTileStep);
}

void ProjectCashierWindow::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch reports 120, so 240 moves two tiles; the integer division turns anything
    // smaller into 0.
    scroll_item_panel(event->angleDelta().y() / 120);
    event->accept();
}

void ProjectCashierWindow::change_count(const Tile& tile, int step) {
    // The label is the only place in the tile that holds the count.
    const int count = tile.count->text().toInt();
    // The minus button stops at 0.
    if (count + step < 0)
        return;
    const double price = text_to_number(tile.price);
    tile.count->setText(QString::number(count + step));
    // The total moves by the step alone, while the sale file gets the whole line: going from 2 to
    // 3 at a price of 30 adds 30 here and records 3 and 90.
    items_total_ += step * price;
    total_label_->setText(number_to_text(items_total_));
    if (!cashier::record_sale_item(tile.name, count + step, number_to_text((count + step) * price)))
        show_message(QStringLiteral("项目.ini写入失败！"));
    refresh_due();
}

void ProjectCashierWindow::add_quick_amount(QPushButton* button) {
    QString amount = button->text();
    amount.remove(QStringLiteral("￥"));
    quick_total_ += text_to_number(amount);
    button->setEnabled(false); // each once
    refresh_due();
}

std::optional<CashierEntry> ProjectCashierWindow::chosen(QComboBox* list, const QList<CashierEntry>& entries) const {
    const int index = list->currentIndex() - 1; // the first entry is "none"
    // An empty list has index -1 and gives -2 here, the blank entry gives -1; both mean no choice.
    if (index < 0 || index >= entries.size())
        return std::nullopt;
    return entries[index];
}

double ProjectCashierWindow::due() const {
    // Quick amounts are added to the items before the ticket and voucher are applied: items of 60
    // and the 20￥ button go in as 80.
    return cashier::sale_due(items_total_ + quick_total_, chosen(ticket_list_, lists_.tickets),
                             chosen(voucher_list_, lists_.vouchers));
}

void ProjectCashierWindow::refresh_due() {
    const QString text = number_to_text(due());
    due_label_->setText(text);
    received_field_->setText(text);
    // Called outright because setting an unchanged text emits no textChanged, as with the "0" both
    // start from.
    refresh_change();
}

void ProjectCashierWindow::refresh_change() {
    change_field_->setText(cashier::change_text(received_field_->text(), due()));
}

QPushButton* ProjectCashierWindow::payment_button(const QString& method) const {
    const qsizetype index = bookings::payment_method_texts().indexOf(method);
    return index < 0 ? nullptr : payment_buttons_[index];
}

void ProjectCashierWindow::settle_project_checkout() {
    // Taken once, so the amount checked is also the amount booked.
    const double amount_due = due();
    if (const auto refused = cashier::sale_refusal(received_field_->text(), amount_due, method_field_->text(), items_loaded_)) {
        show_message(*refused);
        return;
    }
    if (refuse_typed_text(trial_card_list_->lineEdit(), QStringLiteral("体验卡")))
        return;
    // Blocks a second click while the sale is being booked; the guard releases the button on
    // failure too.
    settle_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { settle_button_->setEnabled(true); });
    // The lines come from the sale file that change_count() kept up to date, not from the tiles.
    const CashierSale sale{cashier::read_sale_lines(),
                           chosen(ticket_list_, lists_.tickets),
                           chosen(voucher_list_, lists_.vouchers),
                           trial_card_list_->currentText().trimmed(),
                           number_to_text(amount_due),
                           method_field_->text(),
                           group_buy_code_};
    const auto contents = cashier::settle_sale(session_, sale);
    // A failed booking leaves the dialog, the entries and the sale file as they are for another
    // try.
    if (!contents) {
        show_failure(contents.error());
        return;
    }
    cashier::clear_sale_file();
    ReceiptWindow receipt = open_receipt_window(session_.account);
    receipt.text = cashier_receipt_text(session_.store, sale, *contents, time_text(), session_.operator_name);
    // The sale stands whatever the printer does; the operator is told why there is no receipt.
    (void)passed(print_checkout_receipt(device_, receipt, {session_.account, session_.store, session_.stub_flag}));
    settle_button_->setEnabled(true);
    accept();
}

// The dialog is a temporary, so its destructor clears the sale file as soon as exec() has
// returned.
void open_project_cashier(StoreSession& session, QWidget* parent) { ProjectCashierWindow(session, parent).exec(); }
