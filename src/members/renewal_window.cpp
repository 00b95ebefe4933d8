#include "members/renewal_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/included_items.h"
#include "platform/print_device.h"
#include "printing/renewal_receipt.h"
#include "sales/booking_store.h"
#include "sales/group_buy_entry_window.h"
#include "sales/payment_buttons.h"
#include "sales/staff_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kPriceWrong = QStringLiteral("价格错误！");
} // namespace

RenewalWindow::RenewalWindow(StoreSession& session, const RenewalOffer& offer, QWidget* parent)
    : QDialog(parent), session_(session), offer_(offer), card_number_label_(new QLabel(offer.card_number)),
      card_name_label_(new QLabel(offer.card.card_name)), card_kind_label_(new QLabel(offer.card.card_kind)),
      price_label_(new QLabel(offer.card_type.price)), discount_field_(new QLineEdit(QStringLiteral("10"))),
      discounted_price_field_(new QLineEdit), staff_box_(new QComboBox), payment_method_box_(new QLineEdit),
      item_list_(new QTreeWidget), confirm_button_(new QPushButton(QStringLiteral("确定续费"))) {
    setWindowTitle(QStringLiteral("续费"));
    payment_method_box_->setReadOnly(true);
    item_list_->setHeaderLabels({QStringLiteral("项目"), QStringLiteral("次数"), QStringLiteral("使用"), QStringLiteral("超出")});
    item_list_->setRootIsDecorated(false);
    item_list_->header()->setSectionResizeMode(QHeaderView::Stretch);
    const auto propose = [this] {
        discounted_price_field_->setText(discounted_price(offer_.card_type.price, discount_field_->text()));
    };
    connect(discount_field_, &QLineEdit::textEdited, this, propose);
    propose();

    auto* card = new QHBoxLayout;
    card->addWidget(card_name_label_);
    card->addWidget(card_kind_label_);
    card->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡  号"), card_number_label_);
    form->addRow(QStringLiteral("卡名称"), card);
    form->addRow(QStringLiteral("卡种价格"), price_label_);
    form->addRow(QStringLiteral("折扣"), discount_field_);
    form->addRow(QStringLiteral("优惠后价格"), discounted_price_field_);
    form->addRow(QStringLiteral("接待客服"), staff_box_);
    auto* payments = new QHBoxLayout;
    payment_buttons_ = add_payment_buttons(payments, this, [this](const QString& method) {
        payment_method_box_->setText(method);
        group_buy_code_ = method == QStringLiteral("团购") ? open_group_buy_entry(session_, this) : std::nullopt;
    });
    form->addRow(QStringLiteral("收银方式"), payment_method_box_);
    auto* hint = new QLabel(QStringLiteral("将按照该卡种的设置规格增加相应的次数或时间或余额"));
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(payments);
    layout->addWidget(hint);
    layout->addWidget(item_list_, 1);
    layout->addWidget(confirm_button_);
    confirm_button_->setAutoDefault(false);
    connect(confirm_button_, &QPushButton::clicked, this, &RenewalWindow::confirm);
    resize(520, 480);

    const auto names = staff::names(session_);
    if (!names)
        show_failure(names.error());
    staff_box_->addItems(names.value_or(QStringList()));
}

QPushButton* RenewalWindow::payment_button(const QString& method) const {
    const qsizetype index = bookings::payment_method_texts().indexOf(method);
    return index < 0 ? nullptr : payment_buttons_[index];
}

// In this order. A price that is no amount of money above 0 (at most two places) or a discount that is
// no number from 0 to 10 is wrong too.
bool RenewalWindow::fields_valid() {
    const QString discount = discount_field_->text();
    if (refuse_unruled(discounted_price_field_, kPositiveAmountRule, kPriceWrong)
        || refuse_when(!discount.isEmpty() && !ruled_number(discount, kDiscountRule), discount_field_,
                       kPriceWrong)
        || refuse_empty(discount_field_, QStringLiteral("折扣不能为空，如不打折请填写10！")))
        return false;
    if (payment_method_box_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return false;
    }
    return true;
}

RenewalInput RenewalWindow::renewal_input() const {
    return {offer_.card_number,           offer_.card.card_kind,     offer_.card_type, discounted_price_field_->text(),
            payment_method_box_->text(), staff_box_->currentText(), group_buy_code_};
}

void RenewalWindow::show_items(const QString& items) {
    for (const IncludedItem& item : parse_included_items(items))
        item_list_->addTopLevelItem(new QTreeWidgetItem({item.name, item.count}));
}

void RenewalWindow::confirm() {
    if (!fields_valid())
        return;
    confirm_button_->setEnabled(false);
    // Emptied at every confirm, so that a second try does not count the card's items twice.
    item_list_->clear();
    const RenewalInput input = renewal_input();
    const auto planned = card_renewals::plan(session_, input);
    if (planned)
        show_items(planned->items);
    const auto renewed = planned ? card_renewals::record(session_, input, *planned) : planned;
    if (!renewed) {
        show_failure(renewed.error());
        confirm_button_->setEnabled(true);
        return;
    }
    print_receipt(input, *renewed);
    show_message(kCardRenewedMessage);
    if (!receipt_error_.isEmpty())
        show_message(QStringLiteral("小票打印失败：") + receipt_error_);
    confirm_button_->setEnabled(true);
    accept();
}

void RenewalWindow::print_receipt(const RenewalInput& input, const RenewedFields& renewed) {
    const RenewalReceipt receipt{session_.store, input.card_number, input.amount, renewed.balance,
                                 renewed.expiry, time_text(), session_.operator_name};
    PrintDevice device;
    receipt_error_.clear();
    print_renewal_receipt(device, receipt, {session_.account, session_.store, session_.stub_flag}, &receipt_error_);
}

bool open_renewal_for_card(StoreSession& session, const QString& card_number, QWidget* parent) {
    const auto offer = card_renewals::load(session, card_number);
    if (!offer) {
        show_failure(offer.error());
        return false;
    }
    RenewalWindow window(session, *offer, parent);
    return window.exec() == QDialog::Accepted;
}

void open_card_renewal(StoreSession& session, QWidget* parent) {
    bool entered = false;
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("会员续费"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered);
    if (entered && !card_number.isEmpty())
        open_renewal_for_card(session, card_number, parent);
}
