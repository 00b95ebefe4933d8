/*
 * Takes one member sale from quantities to receipt in a dialog. A change to a row's quantity,
 * typed or clicked, ends in quantity_changed, which prices the row, adjusts split_, writes the row
 * to the sale file and refreshes the money labels. The checkout reads its input back from those
 * labels and that file, checks the card, asks for the password if needed and hands one MemberSale
 * to member_checkouts::record. The sale file lives outside the window, so it is cleared on
 * opening, on closing and after a sale, or one sale's items would turn up in the next.
 */
#include "checkout/member_checkout_window.h"

#include "app/desk_clock_window.h"
#include "app/help_topics_window.h"
#include "app/messages.h"
#include "app/store_pictures.h"
#include "app/window_openers.h"
#include "checkout/cashier_store.h"
#include "checkout/member_checkout_store.h"
#include "checkout/member_receipts.h"
#include "checkout/points_consumption_window.h"
#include "core/card_renewal.h"
#include "core/date_text.h"
#include "core/file_names.h"
#include "core/http_client.h"
#include "core/included_items.h"
#include "core/number_text.h"
#include "data/local_files.h"
#include "platform/off_gui_thread.h"
#include "printing/receipt_layout.h"
#include "sales/card_password_prompt.h"
#include "sales/group_buy_entry_window.h"
#include "sales/payment_buttons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// Rows are placed by hand, not by a layout: row i starts at kRowGap + i * kRowPitch, and its
// controls are 40 high, which leaves 10 between rows.
constexpr int kRowPitch = 50;
constexpr int kRowGap = 10;
constexpr int kCountRole = Qt::UserRole; // the included list's stored count
// The order counts: load_card fills card_labels_ by position from a list in this same order, while
// card_label finds a label by its caption here. A field added or moved must change in both places.
const QStringList kCardFields{"卡号", "客户姓名", "卡类型", "卡片余额", "积分", "场内折扣", "到期日期", "备注"};
const QString kFreezeTitle = QStringLiteral("卡片过期提醒");
// The one card state that can be sold to; card_usable and member_checkout turn away whatever
// differs from it.
const QString kNormal = QStringLiteral("正常");

// Toggles a side window: closes it when open, otherwise makes and shows it.
template <typename Window, typename Make>
void toggle_window(QPointer<Window>& window, Make make) {
    // The window deletes itself on close and the QPointer then turns null, so the next click makes
    // a new one. A window that exists but is hidden is only shown again.
    if (window && window->isVisible()) {
        window->close();
        return;
    }
    if (!window) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
}

// The checkout compares label texts with "0" to see whether cash is due or the balance is used up,
// so zero must come out of here as a plain "0", not "0.00".
QString money_text(double value) { return number_to_text(value); }

// No is the default button, and any answer but Yes counts as no, so a stray Enter never freezes a
// card.
bool ask_freeze(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kFreezeTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
} // namespace

MemberCheckoutWindow::MemberCheckoutWindow(StoreSession& session, const QString& card_number, QWidget* parent)
    : QDialog(parent), session_(session), row_panel_(new QWidget), photo_label_(new QLabel),
      included_list_(new QTreeWidget), cash_due_label_(new QLabel(QStringLiteral("0"))),
      balance_part_label_(new QLabel(QStringLiteral("0"))), total_label_(new QLabel(QStringLiteral("0"))),
      method_field_(new QLineEdit), received_field_(new QLineEdit(QStringLiteral("0"))), change_field_(new QLineEdit),
      checkout_button_(new QPushButton(QStringLiteral("结算"))), points_button_(new QPushButton(QStringLiteral("积分消费"))),
      details_button_(new QPushButton(QStringLiteral("消费明细"))) {
    setWindowTitle(QStringLiteral("会员结算"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(row_panel_);
    // The panel keeps the size load_rows gives it. Its children sit at fixed positions without a
    // layout, so the scroll area could not work out a height from them.
    scroll->setWidgetResizable(false);
    scroll->setFixedWidth(330);

    auto* card_form = new QFormLayout;
    for (const QString& field : kCardFields) {
        auto* label = new QLabel;
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        card_labels_ << label;
        card_form->addRow(field + QStringLiteral("："), label);
    }
    photo_label_->setFixedSize(120, 150);
    photo_label_->setFrameShape(QFrame::StyledPanel);
    photo_label_->setAlignment(Qt::AlignCenter);
    auto* card_row = new QHBoxLayout;
    card_row->addLayout(card_form, 1);
    card_row->addWidget(photo_label_, 0, Qt::AlignTop);

    included_list_->setHeaderLabels({"项目", "次数", "使用", "超出"});
    included_list_->setRootIsDecorated(false);
    // The item names take the room; the three numbers keep the width of their captions and values.
    included_list_->header()->setStretchLastSection(false);
    included_list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    included_list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    included_list_->setMinimumHeight(130);

    method_field_->setReadOnly(true);
    method_field_->setPlaceholderText(QStringLiteral("请选择收银方式"));
    change_field_->setReadOnly(true);
    auto* methods = new QHBoxLayout;
    // Each choice of method sets the code anew. Going from 团购 to another method drops the code
    // entered before, so it is not recorded with a sale paid in a different way.
    payment_buttons_ = add_payment_buttons(methods, this, [this](const QString& method) {
        method_field_->setText(method);
        group_buy_code_ = method == QStringLiteral("团购") ? open_group_buy_entry(session_, this) : std::nullopt;
    });

    auto* money = new QGridLayout;
    money->addWidget(new QLabel(QStringLiteral("余额支付：")), 0, 0);
    money->addWidget(balance_part_label_, 0, 1);
    money->addWidget(new QLabel(QStringLiteral("现金应付：")), 0, 2);
    money->addWidget(cash_due_label_, 0, 3);
    money->addWidget(new QLabel(QStringLiteral("总消费：")), 0, 4);
    money->addWidget(total_label_, 0, 5);
    money->addWidget(new QLabel(QStringLiteral("收银方式：")), 1, 0);
    money->addWidget(method_field_, 1, 1, 1, 5);
    money->addWidget(new QLabel(QStringLiteral("收款金额：")), 2, 0);
    money->addWidget(received_field_, 2, 1, 1, 2);
    money->addWidget(new QLabel(QStringLiteral("找零：")), 2, 3);
    money->addWidget(change_field_, 2, 4, 1, 2);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {points_button_, details_button_, checkout_button_}) {
        // In a dialog push buttons are auto-default, and Enter in a line edit would click one.
        // Switched off here, Enter after the received amount does not start the checkout.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    checkout_button_->setMinimumHeight(40);
    auto* side = new QHBoxLayout;
    add_side_buttons(side);

    auto* right = new QVBoxLayout;
    // Of the toolbar's regions only the clock and the help topics open anything: the others show no button.
    auto* toolbar = new QHBoxLayout;
    for (const auto& [caption, region] : {std::pair{QStringLiteral("时钟"), kClockRegion}, std::pair{QStringLiteral("帮助"), kHelpRegion}}) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, region] { toolbar_region_click(region); });
        toolbar->addWidget(button);
    }
    toolbar->addStretch(1);
    right->addLayout(toolbar);
    right->addLayout(card_row);
    right->addWidget(new QLabel(QStringLiteral("卡内包含项目：")));
    right->addWidget(included_list_);
    right->addLayout(methods);
    right->addLayout(money);
    right->addStretch(1);
    right->addLayout(side);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(right, 1);
    resize(900, 620);

    // A new received amount changes only the 找零 field; split_ stays as it is and show_money just
    // writes its figures again.
    connect(received_field_, &QLineEdit::textChanged, this, [this] { show_money(); });
    connect(checkout_button_, &QPushButton::clicked, this, &MemberCheckoutWindow::member_checkout);
    connect(points_button_, &QPushButton::clicked, this, &MemberCheckoutWindow::open_points);
    connect(details_button_, &QPushButton::clicked, this,
            [this] { emit consumption_details_requested(card_.card_number); });

    // A crash's leftovers are no part of this sale.
    cashier::clear_sale_file();
    // The rows' boxes get their "0" before their signals are connected, so loading them records
    // nothing in the sale file just cleared.
    load_rows();
    load_card(card_number);
}

// Covers a window destroyed without having gone through done(), for example one that was built but
// never run.
MemberCheckoutWindow::~MemberCheckoutWindow() { cashier::clear_sale_file(); }

// Accepting, rejecting and the title bar's close all pass through here, so an abandoned sale
// leaves no items behind.
void MemberCheckoutWindow::done(int result) {
    cashier::clear_sale_file();
    QDialog::done(result);
}

// Null for a caption not in kCardFields. show_money and reload_card_state use the result
// unchecked, so the captions they pass must stay in that list.
QLabel* MemberCheckoutWindow::card_label(const QString& field) const {
    const qsizetype index = kCardFields.indexOf(field);
    return index < 0 ? nullptr : card_labels_[index];
}

QPushButton* MemberCheckoutWindow::payment_button(const QString& method) const {
    for (QPushButton* button : payment_buttons_)
        if (button->text() == method)
            return button;
    return nullptr;
}

void MemberCheckoutWindow::load_rows() {
    const auto items = cashier::load_service_items(session_);
    if (!items) {
        show_failure(items.error());
        return;
    }
    // One pitch more than the rows need: three items give 4 * 50 = 200, with rows at 10, 60 and
    // 110 and the last one ending at 150.
    row_panel_->resize(310, int(items->size() + 1) * kRowPitch);
    for (const CashierItem& item : *items) {
        const int index = int(rows_.size());
        const int top = kRowGap + index * kRowPitch;
        Row row{new QLineEdit(QStringLiteral("0"), row_panel_),
                new QPushButton(item.name + QStringLiteral(" ") + item.price + QStringLiteral("￥"), row_panel_),
                new QLabel(row_panel_), item.name, text_to_number(item.price)};
        // The tags by which a row's controls find each other (row 1 without an offset).
        const int tag = index == 0 ? 0 : index + 1;
        row.quantity->setProperty("tag", 1000 + tag);
        row.button->setProperty("tag", 2000 + tag);
        row.amount->setProperty("tag", 3000 + tag);
        row.quantity->setGeometry(5, top, 50, 40);
        row.quantity->setValidator(new QIntValidator(0, 99999, row.quantity));
        row.button->setGeometry(60, top, 170, 40);
        row.button->setAutoDefault(false);
        row.button->setContextMenuPolicy(Qt::CustomContextMenu);
        row.amount->setGeometry(235, top, 70, 40);
        // The slots hold the row's index, not a reference to it: rows_ is still growing in this
        // loop and may move its elements in memory.
        connect(row.button, &QPushButton::clicked, this, [this, index] { add_one(index); });
        connect(row.button, &QWidget::customContextMenuRequested, this, [this, index] { remove_one(index); });
        connect(row.quantity, &QLineEdit::textChanged, this, [this, index] { quantity_changed(index); });
        rows_ << row;
        // Lets pending events through after each row, so a long item list does not block the
        // interface while it is built.
        QCoreApplication::processEvents();
    }
}

// Two different misses: a failed load is reported, while a card that is not found returns
// silently. Both leave card_ as constructed, and the points and side buttons then do nothing
// because its number is empty.
void MemberCheckoutWindow::load_card(const QString& card_number) {
    const auto card = member_cards::load(session_, card_number);
    if (!card) {
        show_failure(card.error());
        return;
    }
    if (!*card)
        return;
    card_ = **card;
    const QStringList values{card_.card_number, card_.name,     card_.kind,   card_.balance,
                             card_.points,      card_.discount, card_.expiry, card_.remark};
    for (int i = 0; i < values.size(); ++i)
        card_labels_[i]->setText(values[i]);
    // The split starts from the card's balance, so this must be set before any row changes an
    // amount.
    split_.balance_shown = text_to_number(card_.balance);
    for (const IncludedItem& item : parse_included_items(card_.items)) {
        // The count as stored stays with the row; a period card's reads as unlimited.
        const QString shown = card_.kind == kPeriodCard ? QStringLiteral("不限次") : item.count;
        auto* row = new QTreeWidgetItem({item.name, shown, QString(), QString()});
        // The stored count goes into a data role of its own because the visible text may be "不限次",
        // from which no number can be read. quantity_changed and item_uses read the role, not the
        // text.
        row->setData(1, kCountRole, item.count);
        included_list_->addTopLevelItem(row);
    }
    show_photo();
}

// The local picture comes first, then the picture server, and the server only when online. Offline
// a missing file ends in show_photo_image with a null image, which leaves the frame as it was.
void MemberCheckoutWindow::show_photo() {
    const QString name = member_photo_name(session_.account, session_.store, card_.card_number);
    if (name.isEmpty())
        return;
    const QImage photo(QDir(member_photo_folder()).filePath(name));
    if (!photo.isNull() || session_.offline) {
        show_photo_image(photo);
        return;
    }
    // The window works on while the picture server answers; without an answer the frame stays empty.
    const QString url = picture_server_url(member_photo_remote_name(session_.account, session_.store, card_.card_number));
    // The worker gets only this shared buffer and a copy of the address, no member of the window.
    // Shared ownership keeps the buffer alive until both lambdas are done with it.
    auto bytes = std::make_shared<QByteArray>();
    photo_loading_ = true;
    start_off_gui_thread([bytes, url] { *bytes = http_get(url); }, photo_label_, [this, bytes] {
        photo_loading_ = false;
        // Empty or unreadable bytes give a null image, which is not shown; photo_fetched is
        // emitted all the same, so a listener learns of the end in either case.
        show_photo_image(QImage::fromData(*bytes));
        emit photo_fetched();
    });
}

void MemberCheckoutWindow::show_photo_image(const QImage& photo) {
    // Scaled to fit inside the frame without distortion: a 600 x 900 photo in the 120 x 150 label
    // becomes 100 x 150.
    if (!photo.isNull())
        photo_label_->setPixmap(QPixmap::fromImage(photo.scaled(photo_label_->size(), Qt::KeepAspectRatio)));
}

// The name is the only link between a service item and the card's included items, and it must
// match exactly. With two equal names the first takes the quantities and the second keeps none.
QTreeWidgetItem* MemberCheckoutWindow::included_item(const QString& name) const {
    for (int i = 0; i < included_list_->topLevelItemCount(); ++i)
        if (included_list_->topLevelItem(i)->text(0) == name)
            return included_list_->topLevelItem(i);
    return nullptr;
}

// Expiry is tested before the state, so a card that is both expired and frozen is reported as
// expired.
bool MemberCheckoutWindow::card_usable() {
    if (expired_on(card_.expiry, QDate::currentDate())) {
        show_message(kCardExpiredMessage);
        return false;
    }
    if (card_.state != kNormal) {
        show_message(kCardNotNormalMessage);
        return false;
    }
    return true;
}

void MemberCheckoutWindow::add_one(int row) {
    if (!card_usable())
        return;
    // Setting the text is the whole step: textChanged calls quantity_changed, which does the
    // pricing and the recording. An empty box reads as 0, so the click makes it 1.
    rows_[row].quantity->setText(QString::number(rows_[row].quantity->text().toInt() + 1));
}

void MemberCheckoutWindow::remove_one(int row) {
    const int quantity = rows_[row].quantity->text().toInt();
    if (quantity > 0)
        rows_[row].quantity->setText(QString::number(quantity - 1));
}

// Works from the box's present text, so it gives the same row whether the change was typed or
// clicked. A cleared box counts as quantity 0.
void MemberCheckoutWindow::quantity_changed(int index) {
    Row& row = rows_[index];
    const int quantity = row.quantity->text().toInt();
    ItemRow item{double(quantity), row.price, false, 0};
    if (QTreeWidgetItem* included = included_item(row.name)) {
        item.included = true;
        item.remaining = whole_uses(included->data(1, kCountRole).toString());
        included->setText(2, QString::number(quantity));
        // The part of the quantity beyond the card's remaining uses, never below 0: with 3 left, a
        // quantity of 5 shows 2 and a quantity of 2 shows 0.
        included->setText(3, QString::number(std::max(quantity - item.remaining, 0)));
    }
    const double amount = row_amount(item, card_.kind, text_to_number(card_.discount));
    // The split is moved from the row's old amount to its new one, so amount_value must still hold
    // the old amount here and is overwritten only afterwards. With the two lines swapped, old and
    // new would be equal and the change would be lost.
    change_row_amount(split_, row.amount_value, amount);
    row.amount_value = amount;
    row.amount->setText(money_text(amount));
    // Written at each change, quantity 0 included, because member_checkout takes the sale's lines
    // from this file and not from rows_.
    if (!cashier::record_sale_item(row.name, quantity, money_text(amount)))
        show_message(QStringLiteral("项目.ini写入失败！"));
    show_money();
    row_panel_->setFocus();
}

// These labels are more than display: member_checkout builds the sale from their texts, so this
// must run after each change to split_.
void MemberCheckoutWindow::show_money() {
    cash_due_label_->setText(money_text(split_.cash_due));
    balance_part_label_->setText(money_text(split_.balance_part));
    total_label_->setText(money_text(split_.total));
    card_label(QStringLiteral("卡片余额"))->setText(money_text(split_.balance_shown));
    change_field_->setText(cashier::change_text(received_field_->text(), split_.cash_due));
}

// Lists all of the card's items, not just those sold: the 使用 column is empty until its row changes
// and then reads as 0. no_uses_left thus judges the whole card.
QList<ItemUse> MemberCheckoutWindow::item_uses() const {
    QList<ItemUse> uses;
    for (int i = 0; i < included_list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = included_list_->topLevelItem(i);
        uses << ItemUse{item->text(0), whole_uses(item->data(1, kCountRole).toString()), item->text(2).toInt()};
    }
    return uses;
}

bool MemberCheckoutWindow::passes_card_kind_checks(const QList<ItemUse>& uses, bool& freeze) {
    if (expired_on(card_.expiry, QDate::currentDate())) {
        // An expired card sells nothing; a period card may be frozen first.
        if (card_.kind == QStringLiteral("年限卡")
            && ask_freeze(this, QStringLiteral("该年限卡已经超过使用期限了，是否冻结该卡片！"))) {
            // The freeze is written at once and on its own, since no sale follows to carry it. The
            // state in card_ changes only if that succeeded; the next attempt then stops at the
            // state check without asking again.
            if (passed(member_checkouts::freeze_expired_card(session_, card_)))
                card_.state = QStringLiteral("冻结");
        }
        show_message(kCardExpiredMessage);
        return false;
    }
    // Here the answer does not stop the checkout. Yes only sets the flag that travels with the
    // sale, so the freeze is recorded together with it; No sells as usual.
    if (card_.kind == QStringLiteral("次卡") && no_uses_left(uses))
        freeze = ask_freeze(this, QStringLiteral("该次卡已经没有使用次数了，是否冻结该卡片！"));
    else if (card_.kind == QStringLiteral("储值卡")
             && card_label(QStringLiteral("卡片余额"))->text() == QStringLiteral("0"))
        freeze = ask_freeze(this, QStringLiteral("该储值卡已经没有余额了，是否冻结该卡片！"));
    return true;
}

void MemberCheckoutWindow::member_checkout() {
    // The state comes before the expiry here, the reverse of card_usable: an expired card already
    // frozen is turned away without another freeze prompt.
    if (card_.state != kNormal) {
        show_message(kCardNotNormalMessage);
        return;
    }
    // The prompts below run their own event loops, in which a second click could start the same
    // sale again. The guard enables the button on every way out, the early returns included.
    checkout_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { checkout_button_->setEnabled(true); });
    bool freeze = false;
    const QList<ItemUse> uses = item_uses();
    if (!passes_card_kind_checks(uses, freeze))
        return;
    // A method is needed only when something is left to pay besides the balance. A sale fully
    // covered by balance or included uses goes through with the method empty.
    if (cash_due_label_->text() != QStringLiteral("0") && method_field_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return;
    }
    // Filled by position, so the order must follow MemberSale's fields. The two parts, the total
    // and the method are all strings: a swap would compile and book wrong amounts.
    const MemberSale sale{card_,
                          uses,
                          cashier::read_sale_lines(),
                          balance_part_label_->text(),
                          cash_due_label_->text(),
                          total_label_->text(),
                          method_field_->text(),
                          freeze,
                          group_buy_code_};
    // The password is asked only if the sale takes from the card or credits it points. This comes
    // last before the write, after the checks that need no input from the member.
    if (member_checkouts::sale_takes(sale) && !card_password_given(session_, card_.card_number, card_.has_password, this))
        return;
    const auto after = member_checkouts::record(session_, sale);
    // On a failure the window stays open with its rows and sale file untouched, so the operator
    // can try again.
    if (!after) {
        show_failure(after.error());
        return;
    }
    finish_sale(sale, *after);
}

// Runs only once the sale is written, so nothing here may undo or repeat it. The sale file can be
// cleared before the receipt is made because sale.lines is already a copy in memory, and the
// receipt's balance and remaining items come from after, not from card_.
void MemberCheckoutWindow::finish_sale(const MemberSale& sale, const MemberCardInfo& after) {
    member_checkouts::send_consumption_message(session_, sale, after);
    cashier::clear_sale_file();
    ReceiptWindow receipt = open_receipt_window(session_.account);
    receipt.text = member_checkout_receipt_text(
        {session_.store, sale.lines, after, sale.balance_part, sale.cash_due, sale.total, time_text(), session_.operator_name});
    // The sale stands whatever the printer does; the operator is told why there is no receipt.
    (void)passed(print_checkout_receipt(device_, receipt, {session_.account, session_.store, session_.stub_flag}));
    accept();
}

void MemberCheckoutWindow::open_points() {
    if (card_.card_number.isEmpty())
        return;
    PointsConsumptionWindow(session_, card_.card_number, card_.has_password, this).exec();
    // Spent points change the card on the store's side, so the label is brought up to date once
    // the dialog closes.
    reload_card_state();
}

void MemberCheckoutWindow::add_side_buttons(QHBoxLayout* row) {
    const QList<std::pair<QString, std::function<void()>>> buttons{
        {QStringLiteral("日常账务"), [this] { open_accounts_window(session_, this); }},
        {QStringLiteral("冻结"), [this] { open_card_freeze_window(session_, card_.card_number, this); }},
        {QStringLiteral("卡类型"), [this] { open_card_type_settings_window(session_, this); }},
        {QStringLiteral("充值"), [this] { open_recharge_window(session_, card_.card_number, this); }},
    };
    for (const auto& [caption, open] : buttons) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        // The action is captured by copy: the list it comes from ends with this function, while
        // the button goes on using it.
        connect(button, &QPushButton::clicked, this, [this, open] {
            if (card_.card_number.isEmpty())
                return;
            open();
            reload_card_state();
        });
        side_buttons_ << button;
        row->addWidget(button);
    }
}

QPushButton* MemberCheckoutWindow::side_button(const QString& caption) const {
    for (QPushButton* button : side_buttons_)
        if (button->text() == caption)
            return button;
    return nullptr;
}

// A failed load or a card no longer found keeps the old values. The included items, discount and
// password flag are not refreshed here.
void MemberCheckoutWindow::reload_card_state() {
    const auto card = member_cards::load(session_, card_.card_number);
    if (!card || !*card)
        return;
    card_.state = (*card)->state;
    card_.expiry = (*card)->expiry;
    card_.points = (*card)->points;
    card_label(QStringLiteral("到期日期"))->setText(card_.expiry);
    card_label(QStringLiteral("积分"))->setText(card_.points);
    // Once the sale has an amount, the shown balance belongs to the running split, and replacing
    // it would set it at odds with the parts already worked out. With the total at 0 nothing has
    // been taken, so the new balance can simply be the starting point.
    if (split_.total == 0) {
        card_.balance = (*card)->balance;
        split_.balance_shown = text_to_number(card_.balance);
        show_money();
    }
}

void MemberCheckoutWindow::toolbar_region_click(int region) {
    if (region == kClockRegion)
        toggle_window(clock_window_, [this] { return new DeskClockWindow(this); });
    if (region == kHelpRegion)
        toggle_window(help_window_, [this] { return new HelpTopicsWindow(this); });
}

DeskClockWindow* MemberCheckoutWindow::clock_window() const { return clock_window_; }
HelpTopicsWindow* MemberCheckoutWindow::help_window() const { return help_window_; }

void open_member_checkout(StoreSession& session, QWidget* parent) {
    bool entered = false;
    // Cancelling and entering only blanks both end here without a message.
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("会员刷卡"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered)
            .trimmed();
    if (entered && !card_number.isEmpty())
        open_member_checkout_for(session, card_number, parent);
}

void open_member_checkout_for(StoreSession& session, const QString& card_number, QWidget* parent) {
    // Loaded once here just to settle failure and unknown numbers before a window appears; the
    // window then loads the card again for itself.
    const auto card = member_cards::load(session, card_number);
    if (!card) {
        show_failure(card.error());
        return;
    }
    if (!*card) {
        show_message(kNoCardMessage);
        return;
    }
    MemberCheckoutWindow window(session, card_number, parent);
    // The references captured here stay valid because exec() holds this function until the window
    // closes, and the connection ends with the window.
    QObject::connect(&window, &MemberCheckoutWindow::consumption_details_requested, &window,
                     [&session, &window](const QString& card) {
                         open_consumption_details_window(session, card, &window);
                     });
    window.exec();
}
