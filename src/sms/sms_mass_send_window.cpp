#include "sms/sms_mass_send_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/number_text.h"
#include "core/sms_rules.h"
#include "data/store_session.h"
#include "platform/help_link.h"
#include "sales/manager_password_window.h"
#include "sms/message_composer.h"
#include "sms/network_time_store.h"
#include "sms/sms_send_store.h"
#include "sms/trial_send_window.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* read_only_field() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    return field;
}

QString count_text(double value) { return number_to_text(value); }
} // namespace

SmsMassSendWindow::SmsMassSendWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), account_label_(new QLabel), balance_field_(read_only_field()),
      price_label_(new QLabel), recipient_list_(new QListWidget), recipient_count_field_(read_only_field()),
      invalid_label_(new QLabel), composer_(new MessageComposer), total_field_(read_only_field()),
      cost_field_(read_only_field()), password_field_(new QLineEdit),
      send_button_(new QPushButton(QStringLiteral("发送"))), reload_button_(new QPushButton(QStringLiteral("重新读取"))),
      import_button_(new QPushButton(QStringLiteral("导入号码文件"))),
      help_button_(new QPushButton(QStringLiteral("帮助视频"))) {
    setWindowTitle(QStringLiteral("短信群发"));
    password_field_->setEchoMode(QLineEdit::Password);
    for (QPushButton* button : {send_button_, reload_button_, import_button_, help_button_})
        button->setAutoDefault(false);

    auto* account = new QFormLayout;
    account->addRow(QStringLiteral("账号："), account_label_);
    account->addRow(QStringLiteral("短信余额："), balance_field_);
    account->addRow(QStringLiteral("群发价格："), price_label_);
    account->addRow(QStringLiteral("号码数量："), recipient_count_field_);
    auto* list_column = new QVBoxLayout;
    list_column->addLayout(account);
    list_column->addWidget(recipient_list_, 1);
    list_column->addWidget(invalid_label_);
    auto* list_buttons = new QHBoxLayout;
    list_buttons->addWidget(reload_button_);
    list_buttons->addWidget(import_button_);
    list_column->addLayout(list_buttons);

    auto* sending = new QFormLayout;
    sending->addRow(QStringLiteral("总条数："), total_field_);
    sending->addRow(QStringLiteral("每人费用(分)："), cost_field_);
    sending->addRow(QStringLiteral("管理密码："), password_field_);
    auto* send_buttons = new QHBoxLayout;
    send_buttons->addWidget(help_button_);
    send_buttons->addStretch();
    send_buttons->addWidget(send_button_);
    auto* message_column = new QVBoxLayout;
    message_column->addWidget(composer_);
    message_column->addLayout(sending);
    message_column->addLayout(send_buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list_column, 2);
    layout->addLayout(message_column, 5);
    resize(900, 560);

    connect(composer_, &MessageComposer::changed, this, &SmsMassSendWindow::update_sms_counter);
    connect(send_button_, &QPushButton::clicked, this, &SmsMassSendWindow::send_mass_message);
    connect(reload_button_, &QPushButton::clicked, this, [this] { load_recipients(Loading::reload); });
    connect(import_button_, &QPushButton::clicked, this, &SmsMassSendWindow::choose_number_file);
    connect(help_button_, &QPushButton::clicked, [] { open_help_link(QStringLiteral("help/sms_mass_video")); });
    show_invalid_count(0);
    load_recipients(Loading::on_opening);
}

void SmsMassSendWindow::load_recipients(Loading loading) {
    recipient_list_->clear();
    account_label_->setText(session_.account);
    const auto balance =
        sms::balance(session_, loading == Loading::on_opening ? BalanceRead::on_opening : BalanceRead::reload);
    if (!balance) {
        show_failure(balance.error());
        return;
    }
    balance_field_->setText(count_text(balance->quota));
    price_ = balance->price;
    price_label_->setText(price_ + QStringLiteral("/分"));
    const auto members = sms::member_mobile_numbers(session_);
    if (!members) {
        show_failure(members.error());
        return;
    }
    recipient_list_->addItems(members->numbers);
    show_invalid_count(members->invalid);
    update_sms_counter();
}

void SmsMassSendWindow::choose_number_file() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("请选择号码文件"), QString(),
                                                      QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty())
        import_number_file(path);
}

void SmsMassSendWindow::import_number_file(const QString& path) {
    const auto imported = sms::read_number_file(path);
    if (!imported) {
        show_failure(imported.error());
        return;
    }
    recipient_list_->addItems(imported->numbers);
    show_invalid_count(imported->invalid);
    update_sms_counter();
}

void SmsMassSendWindow::show_invalid_count(int invalid) {
    invalid_label_->setText(QStringLiteral("已屏蔽:") + QString::number(invalid) + QStringLiteral("条错误格式的手机号码"));
}

void SmsMassSendWindow::update_sms_counter() {
    recipient_count_field_->setText(QString::number(recipient_list_->count()));
    const int per_recipient = composer_->messages_per_recipient();
    total_field_->setText(QString::number(total_messages()));
    cost_field_->setText(count_text(per_recipient * text_to_number(price_)));
}

QStringList SmsMassSendWindow::recipients() const {
    QStringList numbers;
    for (int row = 0; row < recipient_list_->count(); ++row)
        numbers << recipient_list_->item(row)->text();
    return numbers;
}

int SmsMassSendWindow::total_messages() const { return composer_->messages_per_recipient() * recipient_list_->count(); }

double SmsMassSendWindow::balance() const { return text_to_number(balance_field_->text()); }

void SmsMassSendWindow::refresh_balance() {
    if (const auto balance = sms::balance(session_))
        balance_field_->setText(count_text(balance->quota));
}

// The checks before the sending, in order; the first that fails is told.
bool SmsMassSendWindow::send_checks_pass() {
    network_time::fetch(session_);
    const auto tell = [](const QString& message) {
        show_message(message);
        return false;
    };
    if (network_time::out_of_hours())
        return tell(kOutOfHoursMessage);
    if (composer_->character_count() > kMaxMessageCharacters)
        return tell(kTooLongMessage);
    if (refuse_when(!signature_entered(composer_->signature()), composer_->signature_field(),
                    QStringLiteral("请输入短信签名！"))
        || refuse_when(!composer_->check_passed(), composer_->content_field(),
                       QStringLiteral("内容包含屏蔽字，请检查！")))
        return false;
    if (total_messages() == 0)
        return tell(QStringLiteral("发送数量为0不能发送！"));
    if (total_messages() > balance())
        return tell(QStringLiteral("短信不足，请充值短信条数！"));
    return !refuse_empty(password_field_, QStringLiteral("请输入管理密码！"));
}

// The trial message must fit beside the sending; the operator confirms it arrived.
bool SmsMassSendWindow::trial_received() {
    const int per_recipient = composer_->messages_per_recipient(), total = total_messages();
    const double shown = balance();
    if (per_recipient + total - shown > 0.0000001) {
        show_message(QStringLiteral("试发短信占用") + QString::number(per_recipient) + QStringLiteral("条总发送量占用")
                     + QString::number(total) + QStringLiteral("大于总短信条数:") + count_text(shown)
                     + QStringLiteral("试发失败！"));
        return false;
    }
    const bool received = trial_message_received(session_, composer_->full_text(), this, [this] { refresh_balance(); });
    if (!received)
        show_message(QStringLiteral("已取消发送计划！"));
    return received;
}

void SmsMassSendWindow::send_mass_message() {
    if (!send_checks_pass())
        return;
    send_button_->setEnabled(false);
    const QString password = password_field_->text();
    if (!manager_password_accepted(session_, password) || !trial_received()) {
        send_button_->setEnabled(true);
        return;
    }
    const int total = total_messages();
    balance_field_->setText(count_text(balance() - total));
    const auto sent = sms::send_mass(session_, password, {composer_->full_text(), composer_->content(), recipients(), total});
    refresh_balance();
    send_button_->setEnabled(true);
    if (!sent) {
        show_failure(sent.error());
        return;
    }
    show_message(QStringLiteral("短信发送完成，10分钟内客户会逐一收到！"));
}

void open_sms_mass_send_window(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    SmsMassSendWindow window(session, parent);
    window.exec();
}
