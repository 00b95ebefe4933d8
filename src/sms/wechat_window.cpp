/*
 * Shows the version, the account and the page addresses of the session, and a separate picture
 * window. open_wechat_window builds the window, has show_pages fill it and only then runs it
 * modally, so a failure is reported before the window appears. The constructor creates one field
 * per caption, and show_pages fills the fields by index from the list page_addresses returns.
 */
#include "sms/wechat_window.h"

#include "app/messages.h"
#include "app/window_openers.h"
#include "data/store_session.h"
#include "platform/help_link.h"
#include "sms/wechat_store.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Same order and number as the list from wechat::page_addresses; a caption without an address
// would make show_pages read past the end of that list.
const QStringList kPageCaptions{"微信互动首页：", "手机验票：", "经营曲线："};
// The index in this list is the topic number used for the radio button ids and in
// showcase_picture.
const QStringList kShowcaseTopics{"手机查账", "在线购买", "会员查询"};

QPushButton* plain_button(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    return button;
}

// Our own showcase picture: a phone screen with the topic's name.
QPixmap showcase_picture(int topic) {
    QPixmap picture(240, 400);
    picture.fill(QColor(240, 240, 240));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawRoundedRect(QRect(20, 10, 200, 380), 24, 24);
    // The factor is 100, 120 and 140 for topics 0, 1 and 2: the first keeps the base green and the
    // others are lighter.
    painter.setBrush(QColor(76, 175, 80).lighter(100 + 20 * topic));
    painter.drawRect(QRect(32, 50, 176, 300));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(16);
    painter.setFont(font);
    painter.drawText(QRect(32, 50, 176, 300), Qt::AlignCenter, kShowcaseTopics[topic]);
    return picture;
}

// The whole address in view, up to a width that still fits a small screen.
void show_address(QLineEdit* field, const QString& address) {
    constexpr int kWidest = 900;
    field->setText(address);
    // setText leaves the cursor at the end, which would scroll a long address so that its
    // beginning is hidden.
    field->setCursorPosition(0);
    // The 16 pixels leave room around the text. An address 500 pixels wide asks for 516, while one
    // of 1000 is held at 900 and has to be scrolled.
    field->setMinimumWidth(qMin(field->fontMetrics().horizontalAdvance(address) + 16, kWidest));
}
} // namespace

WechatWindow::WechatWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), account_label_(new QLabel), version_label_(new QLabel),
      notice_label_(new QLabel) {
    setWindowTitle(QStringLiteral("微信互动"));
    resize(720, 260);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("账号：")), 0, 0);
    grid->addWidget(account_label_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("版本：")), 0, 2);
    grid->addWidget(version_label_, 0, 3);
    for (int i = 0; i < kPageCaptions.size(); ++i) {
        auto* field = new QLineEdit;
        field->setReadOnly(true);
        page_fields_ << field;
        auto* open = plain_button(QStringLiteral("打开"));
        // The pointer is captured by value because `field` is local to the loop pass; the window
        // owns the field itself through its layout. A click on a field that was never filled does
        // nothing.
        connect(open, &QPushButton::clicked, this, [field] {
            if (!field->text().isEmpty() && !open_web_address(field->text()))
                show_message(QStringLiteral("无法打开网址"));
        });
        // Row 0 holds the account and version, so page i sits in row i + 1.
        grid->addWidget(new QLabel(kPageCaptions[i]), i + 1, 0);
        grid->addWidget(field, i + 1, 1, 1, 3);
        grid->addWidget(open, i + 1, 4);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* showcase = plain_button(QStringLiteral("功能展示"));
    connect(showcase, &QPushButton::clicked, this, [this] { WechatShowcaseWindow(this).exec(); });
    auto* close = plain_button(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(notice_label_, 1);
    bottom->addWidget(showcase);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(bottom);
}

// The version request comes first: when it fails, the function returns before any label or field
// is set.
void WechatWindow::show_pages() {
    const auto version = wechat::version_text(session_);
    if (!version) {
        show_failure(version.error());
        return;
    }
    account_label_->setText(session_.account);
    version_label_->setText(*version);
    const auto addresses = wechat::page_addresses(session_);
    // A refused base address leaves the page fields empty, but the account and version stay and
    // the rest of the function still runs.
    if (!addresses)
        show_failure(addresses.error());
    else
        for (int i = 0; i < page_fields_.size(); ++i)
            show_address(page_fields_[i], addresses->at(i));
    notice_label_->setText(QStringLiteral("修复bug中，暂不可用"));
    // Filled fields may need more room than the constructor's size; expandedTo takes the larger
    // width and height, so the window never shrinks here.
    resize(sizeHint().expandedTo(size()));
}

WechatShowcaseWindow::WechatShowcaseWindow(QWidget* parent) : QDialog(parent), picture_(new QLabel) {
    setWindowTitle(QStringLiteral("微信互动"));
    auto* choices = new QVBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int topic = 0; topic < kShowcaseTopics.size(); ++topic) {
        auto* choice = new QRadioButton(kShowcaseTopics[topic]);
        group->addButton(choice, topic);
        choices->addWidget(choice);
    }
    choices->addStretch(1);
    // idClicked comes from a user's click, not from setChecked, so the first picture has to be set
    // by hand below.
    connect(group, &QButtonGroup::idClicked, this, [this](int topic) { picture_->setPixmap(showcase_picture(topic)); });
    group->button(0)->setChecked(true);
    picture_->setPixmap(showcase_picture(0));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(picture_, 1);
}

void open_wechat_window(StoreSession& session, QWidget* parent) {
    close_group_buy_details_windows();
    WechatWindow window(session, parent);
    window.show_pages();
    window.exec();
}
