#include "staff/settlement_payment_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "core/field_rules.h"
#include "core/number_text.h"
#include "data/store_session.h"
#include "printing/settlement_receipt.h"
#include "sales/booking_store.h"
#include "sales/card_password_prompt.h"
#include "sales/payment_buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kMallHint = QStringLiteral("对于大型商场采用统一收银的方式！您可直接填入商户名称，输入商户小票编码和金额，录入系统已备后期结算！"
                                         "初次录入商户直接写入名称即可，下次会有记录，无需二次录入！");
} // namespace

SettlementPaymentWindow::SettlementPaymentWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), merchant_box_(new QComboBox), ticket_box_(new QLineEdit),
      amount_box_(new QLineEdit), card_box_(new QLineEdit), method_label_(new QLabel),
      settle_button_(new QPushButton(QStringLiteral("结算"))), hint_button_(new QPushButton(QStringLiteral("?"))),
      merchant_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("商家结算"));
    resize(520, 480);
    merchant_box_->setEditable(true);
    merchant_list_->setColumnCount(2);
    merchant_list_->setHeaderLabels({QStringLiteral("商家名称"), QStringLiteral("今日结算金额")});
    merchant_list_->setRootIsDecorated(false);
    hint_button_->setAutoDefault(false);
    connect(hint_button_, &QPushButton::clicked, this, [] { show_tip(kMallHint); });
    auto* merchant_row = new QHBoxLayout;
    merchant_row->addWidget(merchant_box_, 1);
    merchant_row->addWidget(hint_button_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商家："), merchant_row);
    form->addRow(QStringLiteral("票据号："), ticket_box_);
    form->addRow(QStringLiteral("金额："), amount_box_);
    form->addRow(QStringLiteral("储值卡号："), card_box_);
    form->addRow(QStringLiteral("收银方式："), method_label_);
    auto* methods = new QHBoxLayout;
    payment_buttons_ =
        add_payment_buttons(methods, this, [this](const QString& method) { method_label_->setText(method); });
    settle_button_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(methods);
    layout->addWidget(settle_button_, 0, Qt::AlignRight);
    layout->addWidget(merchant_list_, 1);
    connect(settle_button_, &QPushButton::clicked, this, &SettlementPaymentWindow::settle_merchant);
    load_today_settlements();
}

QPushButton* SettlementPaymentWindow::payment_button(const QString& method) const {
    for (QPushButton* button : payment_buttons_)
        if (button->text() == method)
            return button;
    return nullptr;
}

void SettlementPaymentWindow::set_settlement_payment_alipay() { method_label_->setText(QStringLiteral("支付宝")); }

void SettlementPaymentWindow::load_today_settlements() {
    const auto names = settlements::merchants(session_);
    if (!names) {
        show_failure(names.error());
        return;
    }
    for (const QString& name : *names)
        if (merchant_box_->findText(name, Qt::MatchExactly) < 0)
            merchant_box_->addItem(name);
    merchant_box_->setCurrentIndex(-1);
    merchant_box_->clearEditText();
    const QDate today = QDate::currentDate();
    for (int item = 0; item < merchant_box_->count(); ++item) {
        const QString name = merchant_box_->itemText(item);
        const auto sum = settlements::merchant_day_sum(session_, name, today);
        if (!sum) {
            show_failure(sum.error());
            return;
        }
        new QTreeWidgetItem(merchant_list_, {name, number_to_text(*sum)});
    }
}

bool SettlementPaymentWindow::fields_accepted() {
    if (refuse_when(merchant_box_->currentText().isEmpty(), merchant_box_,
                    QStringLiteral("请选择商家，如果没有请直接填写！"))
        || refuse_empty(ticket_box_, QStringLiteral("票据号不能为空！"))
        || refuse_empty(amount_box_, QStringLiteral("请填写金额！"))
        || refuse_unruled(amount_box_, kPositiveAmountRule, QStringLiteral("金额填写错误！")))
        return false;
    if (card_box_->text().trimmed().isEmpty() && method_label_->text().isEmpty()) {
        show_message(QStringLiteral("请选择收银方式！"));
        return false;
    }
    return true;
}

void SettlementPaymentWindow::settle_merchant() {
    settle_button_->setEnabled(false);
    if (!fields_accepted()) {
        settle_button_->setEnabled(true);
        return;
    }
    const QString merchant = merchant_box_->currentText(), ticket = ticket_box_->text();
    const QString amount = number_to_text(text_to_number(amount_box_->text()));
    const Settlement settlement{merchant, ticket, amount, method_label_->text()};
    const auto settled = card_box_->text().trimmed().isEmpty() ? settlements::settle_by_shop(session_, settlement)
                                                               : settle_by_card_box(settlement);
    if (!settled) {
        show_failure(settled.error());
        settle_button_->setEnabled(true);
        return;
    }
    add_to_list(merchant, amount);
    if (merchant_box_->findText(merchant, Qt::MatchExactly) < 0)
        merchant_box_->addItem(merchant);
    print_receipt(merchant, ticket, amount);
    merchant_box_->setCurrentIndex(-1);
    merchant_box_->clearEditText();
    ticket_box_->clear();
    amount_box_->clear();
    card_box_->clear();
    method_label_->clear();
    settle_button_->setEnabled(true);
}

Result<void> SettlementPaymentWindow::settle_by_card_box(const Settlement& settlement) {
    const QString card_number = card_box_->text().trimmed();
    const auto card = settlements::card(session_, card_number, text_to_number(settlement.amount));
    if (!card)
        return std::unexpected(card.error());
    // A card with a password pays only once the holder typed it; the prompt says what went wrong.
    if (!card_password_given(session_, card_number, card->has_password, this))
        return failure(QString());
    return settlements::settle_by_card(session_, settlement, card_number, *card);
}

void SettlementPaymentWindow::add_to_list(const QString& merchant, const QString& amount) {
    const auto rows = merchant_list_->findItems(merchant, Qt::MatchExactly, 0);
    if (rows.isEmpty()) {
        new QTreeWidgetItem(merchant_list_, {merchant, amount});
        return;
    }
    rows.first()->setText(1, number_to_text(text_to_number(rows.first()->text(1)) + text_to_number(amount)));
}

void SettlementPaymentWindow::print_receipt(const QString& merchant, const QString& ticket, const QString& amount) {
    const SettlementReceipt receipt{session_.store, merchant, ticket, amount, time_text(), session_.operator_name};
    PrintDevice device;
    const auto printed = print_settlement_receipt(device, receipt, {session_.account, session_.store, session_.stub_flag});
    if (!printed)
        show_message(QStringLiteral("小票打印失败：") + printed.error().message);
}

void open_settlement_payment_window(StoreSession& session, QWidget* parent) {
    SettlementPaymentWindow window(session, parent);
    window.exec();
}
