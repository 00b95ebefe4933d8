#include "sms/reminder_settings_window.h"

#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/message_count.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "core/sms_rules.h"
#include "data/store_session.h"
#include "sms/message_composer.h"
#include "sms/network_time_store.h"
#include "sms/sms_send_store.h"
#include "sms/trial_send_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
struct KindTexts {
    QString title;
    QString example;
    QString saved;
};

const KindTexts& texts_of(ReminderKind kind) {
    static const KindTexts kinds[] = {
        {"会员办理提醒", "感谢您成为我们的会员，我们会竭诚为您服务！", "会员办理提醒短信设置成功"},
        {"会员生日提醒", "亲爱的会员，您的生日即将到来，我们为您准备了蛋糕一份，到店即可领取！", "会员生日提醒短信设置成功"},
        {"会员到期提醒", "亲爱的会员，您的会员卡即将到期，如您还有未消费完的项目或资金，请及时消费哦！",
         "会员到期提醒短信设置成功"},
    };
    return kinds[int(kind)];
}

const QString kExampleSignature = QStringLiteral("xx休闲会所");
constexpr ReminderKind kKinds[] = {ReminderKind::welcome, ReminderKind::birthday, ReminderKind::expiry};

// Every message of this window goes to the tip window.
void tell(const QString& text) {
    if (!text.isEmpty())
        show_tip(text);
}
} // namespace

ReminderSettingsWindow::ReminderSettingsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), balance_label_(new QLabel), price_label_(new QLabel),
      kind_tabs_(new QTabWidget) {
    setWindowTitle(QStringLiteral("会员短信提醒设置"));
    auto* account_row = new QHBoxLayout;
    account_row->addWidget(balance_label_);
    account_row->addSpacing(24);
    account_row->addWidget(price_label_);
    account_row->addStretch();
    for (const ReminderKind kind : kKinds)
        kind_tabs_->addTab(make_page(kind), texts_of(kind).title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(account_row);
    layout->addWidget(kind_tabs_);
    resize(640, 520);
    load_settings();
}

QWidget* ReminderSettingsWindow::make_page(ReminderKind kind) {
    auto* widget = new QWidget;
    KindPage& kind_page = pages_[int(kind)];
    kind_page.composer = new MessageComposer;
    kind_page.save_button = new QPushButton(QStringLiteral("试发并保存"));
    kind_page.save_button->setAutoDefault(false);
    auto* example = new QLabel(QStringLiteral("例子:\n") + message_preview(kExampleSignature, texts_of(kind).example));
    example->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(kind_page.save_button);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(kind_page.composer);
    layout->addWidget(example);
    layout->addLayout(buttons);
    connect(kind_page.save_button, &QPushButton::clicked, this, [this, kind] { save_reminder_texts(kind); });
    return widget;
}

void ReminderSettingsWindow::load_settings() {
    const auto settings = reminder_settings::read(session_);
    if (!settings) {
        tell(settings.error().message);
        return;
    }
    for (const ReminderKind kind : kKinds)
        composer(kind)->set_texts(settings->of(kind).signature, settings->of(kind).content);
    balance_ = settings->quota;
    show_balance(balance_);
    price_label_->setText(QStringLiteral("短信价格：") + settings->price + QStringLiteral("分/条"));
}

void ReminderSettingsWindow::show_balance(double balance) {
    balance_label_->setText(QStringLiteral("短信余额：") + number_to_text(balance) + QStringLiteral("条"));
}

// The server's count after a trial: it charged the trial message, whatever came of it.
void ReminderSettingsWindow::refresh_balance() {
    const auto balance = sms::balance(session_);
    if (!balance)
        return;
    balance_ = balance->quota;
    show_balance(balance_);
}

// The checks of the texts themselves, in order; the first that fails is told.
bool ReminderSettingsWindow::texts_ready(ReminderKind kind) {
    MessageComposer* editor = composer(kind);
    if (!signature_entered(editor->signature())) {
        tell(QStringLiteral("请输入短信签名！"));
        editor->signature_field()->setFocus();
        return false;
    }
    if (editor->content().isEmpty()) {
        tell(QStringLiteral("请输入短信内容！"));
        editor->content_field()->setFocus();
        return false;
    }
    if (!editor->check_passed()) {
        tell(QStringLiteral("未通过屏蔽字检查！请点击检查屏蔽字！"));
        editor->content_field()->setFocus();
        return false;
    }
    return true;
}

// The count against the balance, then the trial to the operator's own phone.
bool ReminderSettingsWindow::trial_received(ReminderKind kind) {
    const int count = composer(kind)->messages_per_recipient();
    if (count - balance_ > 0.0000001) {
        tell(QStringLiteral("短信条数不足，不能试发！"));
        return false;
    }
    const bool received = trial_message_received(session_, composer(kind)->full_text(), this, [this] { refresh_balance(); });
    if (!received)
        tell(QStringLiteral("试发短信未收到，不保存！请酌情修改或联系") + setting(QStringLiteral("sms/support_contact"))
             + QStringLiteral("解决！"));
    return received;
}

void ReminderSettingsWindow::save_reminder_texts(ReminderKind kind) {
    network_time::fetch(session_);
    if (network_time::out_of_hours()) {
        tell(kOutOfHoursMessage);
        return;
    }
    MessageComposer* editor = composer(kind);
    if (editor->signature().isEmpty() && editor->content().isEmpty()) {
        const auto cleared = reminder_settings::clear(session_, kind);
        tell(cleared ? QStringLiteral("已清空保存！默认不会发送！") : cleared.error().message);
        return;
    }
    if (!texts_ready(kind))
        return;
    QPushButton* button = save_button(kind);
    button->setEnabled(false);
    const bool received = trial_received(kind);
    button->setEnabled(true);
    if (!received)
        return;
    const auto saved = reminder_settings::save(session_, kind, {editor->content(), editor->signature()});
    tell(saved ? texts_of(kind).saved : saved.error().message);
}

void open_reminder_settings_window(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    ReminderSettingsWindow window(session, parent);
    window.exec();
}
