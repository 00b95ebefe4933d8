#include "sms/message_composer.h"

#include "app/messages.h"
#include "platform/help_link.h"
#include "sms/banned_words.h"
#include "sms/message_length.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {
const QString kPassed = QStringLiteral("通过");

const QString kPreviewHint =
    QStringLiteral("这里显示的内容是完整的您需要发送的内容，其中 退订回复TD 字样为营销短信必须添加的内容！");
const QString kCheckHint = QStringLiteral("编辑好短信内容后请点击检查屏蔽字，如包含屏蔽字请酌情修改。");
const QString kSignatureHint = QStringLiteral(
    "短信签名是营销短信必须带有的，格式为：【公司签名】。【】中间的文字可以是公司简称、网站简称、注册商标，3～8个字符，"
    "如 XX游乐园，Tovrin。不能是无意义的签名，例如【测一下】，您只需填入内容，软件将自动为您补全【】符号。");

QPushButton* hint_button(const QString& hint) {
    auto* button = new QPushButton(QStringLiteral("?"));
    button->setFixedWidth(std::max(28, button->minimumSizeHint().width())); // narrow, the "?" whole
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [hint] { show_tip(hint); });
    return button;
}
} // namespace

MessageComposer::MessageComposer(QWidget* parent)
    : QWidget(parent), signature_field_(new QLineEdit), content_field_(new QPlainTextEdit),
      preview_field_(new QPlainTextEdit), counter_label_(new QLabel), result_label_(new QLabel),
      check_button_(new QPushButton(QStringLiteral("检查屏蔽字"))), preview_hint_button_(hint_button(kPreviewHint)),
      check_hint_button_(hint_button(kCheckHint)), signature_hint_button_(hint_button(kSignatureHint)),
      support_button_(new QPushButton(QStringLiteral("在线客服"))) {
    preview_field_->setReadOnly(true);
    content_field_->setMinimumHeight(90);
    preview_field_->setMinimumHeight(60);
    preview_field_->setMaximumHeight(90);
    for (QPushButton* button : {check_button_, support_button_})
        button->setAutoDefault(false);
    result_label_->setMinimumWidth(48);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("短信签名：")), 0, 0);
    layout->addWidget(signature_field_, 0, 1);
    layout->addWidget(signature_hint_button_, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("短信内容：")), 1, 0, Qt::AlignTop);
    layout->addWidget(content_field_, 1, 1);
    auto* check_row = new QHBoxLayout;
    check_row->addWidget(check_button_);
    check_row->addWidget(result_label_);
    check_row->addWidget(check_hint_button_);
    check_row->addStretch();
    check_row->addWidget(support_button_);
    layout->addLayout(check_row, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("完整内容：")), 3, 0, Qt::AlignTop);
    layout->addWidget(preview_field_, 3, 1);
    layout->addWidget(preview_hint_button_, 3, 2, Qt::AlignTop);
    layout->addWidget(counter_label_, 4, 1);

    connect(signature_field_, &QLineEdit::textChanged, this, &MessageComposer::rebuild);
    connect(content_field_, &QPlainTextEdit::textChanged, this, &MessageComposer::rebuild);
    connect(check_button_, &QPushButton::clicked, this, &MessageComposer::check_banned_words);
    connect(support_button_, &QPushButton::clicked, [] { open_help_link(QStringLiteral("help/sms_support")); });
    rebuild();
}

QString MessageComposer::signature() const { return signature_field_->text(); }
QString MessageComposer::content() const { return content_field_->toPlainText(); }
QString MessageComposer::full_text() const { return message_preview(signature(), content()); }
int MessageComposer::character_count() const { return message_character_count(full_text()); }
int MessageComposer::messages_per_recipient() const { return text_message_count(full_text()); }
bool MessageComposer::check_passed() const { return result_label_->text() == kPassed; }

void MessageComposer::set_texts(const QString& signature, const QString& content) {
    signature_field_->setText(signature);
    content_field_->setPlainText(content);
}

void MessageComposer::check_banned_words() { check_sms_banned_words(content(), result_label_, show_status); }

// The warning comes once as the count goes over the limit, not at every keystroke beyond it.
void MessageComposer::rebuild() {
    result_label_->clear();
    const QString text = full_text();
    preview_field_->setPlainText(text);
    const bool over_limit = character_count() > kMaxMessageCharacters;
    counter_label_->setText(message_length_hint(text));
    if (over_limit && !over_limit_shown_)
        show_message(kTooLongMessage);
    over_limit_shown_ = over_limit;
    emit changed();
}
