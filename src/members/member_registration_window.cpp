#include "members/member_registration_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "core/date_text.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
#include "members/card_issue_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kCardNumber = QStringLiteral("卡号");
const QString kStaffName = QStringLiteral("姓名");



// The staff names of the store, from the server or, offline, from the local 员工表.
QStringList staff_names() {
    QStringList names;
    if (runtime().offline_mode) {
        LocalTable table;
        if (!table.open(local_table_path(table_names::staff), table_password()))
            return names;
        for (bool found = table.go_to(1); found; found = table.skip())
            if (is_store_record(table))
                names << table.field(kStaffName);
        return names;
    }
    const auto reply = query_once(build_request_text(77, identity_fields()));
    for (int row = 0; reply && row < reply->record_count(); ++row)
        names << reply->field_of(row, kStaffName);
    return names;
}

std::optional<bool> server_card_number_taken(const QString& card_number) {
    const auto reply = query_once(build_request_text(205, identity_fields() << card_number));
    if (!reply) {
        report_request_failure();
        return std::nullopt;
    }
    return !reply->field(kCardNumber).isEmpty();
}
} // namespace

MemberRegistrationWindow::MemberRegistrationWindow(QWidget* parent)
    : QDialog(parent), card_number_field_(new QLineEdit), name_field_(new QLineEdit), mobile_field_(new QLineEdit),
      birthday_box_(new QDateEdit(QDate::currentDate())), staff_box_(new QComboBox), remark_field_(new QLineEdit),
      set_password_button_(new QRadioButton(QStringLiteral("设置卡片密码"))),
      no_password_button_(new QRadioButton(QStringLiteral("不设置卡片密码"))),
      password_label_(new QLabel(QStringLiteral("卡片密码"))), password_field_(new QLineEdit),
      password_hint_(new QLabel(QStringLiteral("请客人输入密码"))), card_name_label_(new QLabel),
      price_label_(new QLabel), in_store_discount_label_(new QLabel), promotion_discount_label_(new QLabel),
      discounted_price_label_(new QLabel), confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("办理会员卡"));
    password_field_->setEchoMode(QLineEdit::Password);
    birthday_box_->setCalendarPopup(true);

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
    const CardType& type = card_issue_hand_over().card_type;
    card_name_label_->setText(type.name);
    price_label_->setText(type.price);
    in_store_discount_label_->setText(type.in_store_discount);
    promotion_discount_label_->setText(type.promotion_discount);
    discounted_price_label_->setText(price_after_discount(type.price, type.promotion_discount));
}

void MemberRegistrationWindow::load_staff_names() {
    card_number_field_->setFocus();
    staff_box_->clear();
    staff_box_->addItems(staff_names());
}

void MemberRegistrationWindow::show_password_inputs(bool shown) {
    password_label_->setVisible(shown);
    password_field_->setVisible(shown);
    password_hint_->setVisible(shown);
}

// Checked in this order; only the first gap is reported.
bool MemberRegistrationWindow::fields_complete() {
    return !refuse_empty(card_number_field_, QStringLiteral("请输入会员卡号！"))
        && !refuse_empty(name_field_, QStringLiteral("请输入客户姓名！"))
        && !refuse_empty(mobile_field_, QStringLiteral("请输入客户手机号码！"))
        && !(set_password_button_->isChecked() && refuse_empty(password_field_, QStringLiteral("请输入卡片密码！")));
}

std::optional<bool> MemberRegistrationWindow::card_number_taken(const QString& card_number) {
    return runtime().offline_mode ? local_card_number_taken(card_number) : server_card_number_taken(card_number);
}

void MemberRegistrationWindow::confirm() {
    if (!fields_complete())
        return;
    confirm_button_->setEnabled(false);
    const std::optional<bool> taken = card_number_taken(card_number_field_->text());
    confirm_button_->setEnabled(true);
    if (!taken)
        return;
    if (*taken) {
        show_message(kDuplicateCardMessage);
        return;
    }
    hand_over_and_issue();
}

void MemberRegistrationWindow::hand_over_and_issue() {
    CardIssueHandOver& hand_over = card_issue_hand_over();
    hand_over.card_number = card_number_field_->text();
    hand_over.customer_name = name_field_->text();
    hand_over.mobile = mobile_field_->text();
    hand_over.birthday = date_text(birthday_box_->date());
    hand_over.reception_staff = staff_box_->currentText();
    hand_over.remark = remark_field_->text();
    hand_over.card_password = set_password_button_->isChecked() ? password_field_->text() : QString();
    hand_over.price_after_discount = discounted_price_label_->text();
    CardIssueWindow issue(this);
    if (issue.exec() == QDialog::Accepted)
        accept();
}
