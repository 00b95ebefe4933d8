#include "members/member_registration_window.h"

#include "app/date_field.h"
#include "app/field_checks.h"
#include "app/messages.h"
#include "members/card_issue_window.h"
#include "members/card_type_text.h"
#include "sales/member_store.h"
#include "sales/staff_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MemberRegistrationWindow::MemberRegistrationWindow(StoreSession& session, const CardType& card_type,
                                                   QWidget* parent)
    : QDialog(parent), session_(session), card_type_(card_type), card_number_field_(new QLineEdit),
      name_field_(new QLineEdit), mobile_field_(new QLineEdit), birthday_box_(new DateField),
      staff_box_(new QComboBox), remark_field_(new QLineEdit),
      set_password_button_(new QRadioButton(QStringLiteral("设置卡片密码"))),
      no_password_button_(new QRadioButton(QStringLiteral("不设置卡片密码"))),
      password_label_(new QLabel(QStringLiteral("卡片密码"))), password_field_(new QLineEdit),
      password_hint_(new QLabel(QStringLiteral("请客人输入密码"))), card_name_label_(new QLabel),
      price_label_(new QLabel), in_store_discount_label_(new QLabel), promotion_discount_label_(new QLabel),
      discounted_price_label_(new QLabel), confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("办理会员卡：填写客户资料"));
    setMinimumWidth(380);
    password_field_->setEchoMode(QLineEdit::Password);

    auto* card = new QFormLayout;
    card->addRow(QStringLiteral("卡名称"), card_name_label_);
    card->addRow(QStringLiteral("原价"), price_label_);
    card->addRow(QStringLiteral("场内享受折扣"), in_store_discount_label_);
    card->addRow(QStringLiteral("办卡折扣"), promotion_discount_label_);
    card->addRow(QStringLiteral("折后价"), discounted_price_label_);

    auto* customer_group = new QGroupBox(QStringLiteral("客户资料"));
    auto* customer = new QFormLayout(customer_group);
    customer->addRow(QStringLiteral("卡号"), card_number_field_);
    customer->addRow(QStringLiteral("客户姓名"), name_field_);
    customer->addRow(QStringLiteral("客户手机号"), mobile_field_);
    customer->addRow(QStringLiteral("生日"), birthday_box_);
    customer->addRow(QStringLiteral("接待客服"), staff_box_);
    customer->addRow(QStringLiteral("备注"), remark_field_);
    customer->addRow(set_password_button_, no_password_button_);
    customer->addRow(password_label_, password_field_);
    customer->addRow(password_hint_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(card);
    layout->addWidget(customer_group);
    layout->addWidget(confirm_button_);

    no_password_button_->setChecked(true);
    show_password_inputs(false);
    connect(set_password_button_, &QRadioButton::toggled, this, &MemberRegistrationWindow::show_password_inputs);
    connect(confirm_button_, &QPushButton::clicked, this, &MemberRegistrationWindow::confirm);
    show_card_type();
    load_staff_names();
}

void MemberRegistrationWindow::show_card_type() {
    card_name_label_->setText(card_type_.name);
    price_label_->setText(card_type_.price);
    in_store_discount_label_->setText(card_type_.in_store_discount);
    promotion_discount_label_->setText(card_type_.promotion_discount);
    discounted_price_label_->setText(price_after_discount(card_type_.price, card_type_.promotion_discount));
}

void MemberRegistrationWindow::load_staff_names() {
    card_number_field_->setFocus();
    staff_box_->clear();
    const auto names = staff::names(session_);
    if (!names) {
        show_failure(names.error());
        return;
    }
    staff_box_->addItems(*names);
}

void MemberRegistrationWindow::show_password_inputs(bool shown) {
    password_label_->setVisible(shown);
    password_field_->setVisible(shown);
    password_hint_->setVisible(shown);
}

// Checked in this order; only the first gap or wrong field is reported.
bool MemberRegistrationWindow::fields_complete() {
    return !refuse_empty(card_number_field_, QStringLiteral("请输入会员卡号！"))
        && !refuse_empty(name_field_, QStringLiteral("请输入客户姓名！"))
        && !refuse_empty(mobile_field_, QStringLiteral("请输入客户手机号码！"))
        && !(set_password_button_->isChecked() && refuse_empty(password_field_, QStringLiteral("请输入卡片密码！")))
        && !refuse_typed_text(card_number_field_, QStringLiteral("卡号"))
        && !refuse_typed_text(name_field_, QStringLiteral("客户姓名"))
        && !refuse_by_rule(mobile_field_, QStringLiteral("客户手机号"), mobile_rule(mobile_field_->text()))
        && !refuse_bad_date(birthday_box_, QStringLiteral("生日"))
        && !refuse_typed_text(remark_field_, QStringLiteral("备注"));
}

void MemberRegistrationWindow::confirm() {
    if (!fields_complete())
        return;
    confirm_button_->setEnabled(false);
    const auto taken = members::card_number_taken(session_, card_number_field_->text().trimmed());
    confirm_button_->setEnabled(true);
    if (!taken) {
        show_failure(taken.error());
        return;
    }
    if (*taken) {
        show_message(kDuplicateCardMessage);
        return;
    }
    hand_over_and_issue();
}

void MemberRegistrationWindow::hand_over_and_issue() {
    CardIssueHandOver hand_over;
    hand_over.card_type = card_type_;
    hand_over.card_number = card_number_field_->text().trimmed();
    hand_over.customer_name = name_field_->text();
    hand_over.mobile = mobile_field_->text();
    hand_over.birthday = birthday_box_->date_text().value_or(QString());
    hand_over.reception_staff = staff_box_->currentText();
    hand_over.remark = remark_field_->text();
    hand_over.card_password = set_password_button_->isChecked() ? password_field_->text() : QString();
    hand_over.price_after_discount = discounted_price_label_->text();
    CardIssueWindow issue(session_, hand_over, this);
    if (issue.exec() == QDialog::Accepted)
        accept();
}
