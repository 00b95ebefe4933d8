#include "members/card_issue_window.h"

#include "platform/camera.h"
#include "sales/booking_store.h"
#include "sales/payment_buttons.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kPhotoTaken = QStringLiteral("拍照成功");
const QString kOpenCamera = QStringLiteral("点击打开摄像头");

QString summary_text(const CardIssueHandOver& hand_over) {
    return QStringLiteral("卡名称: ") + hand_over.card_type.name + QStringLiteral("\n折后价: ")
        + hand_over.price_after_discount + QStringLiteral("\n到期日期: ")
        + card_issues::expiry_date(QDate::currentDate(), hand_over.card_type.months).value_or(QString());
}
} // namespace

CardIssueInput card_issue_input(const CardIssueHandOver& hand_over, const QString& payment_method,
                                const QString& photo_file) {
    CardIssueInput input;
    input.card_number = hand_over.card_number;
    input.customer_name = hand_over.customer_name;
    input.mobile = hand_over.mobile;
    input.birthday = hand_over.birthday;
    input.reception_staff = hand_over.reception_staff;
    input.remark = hand_over.remark;
    input.card_password = hand_over.card_password;
    input.card_name = hand_over.card_type.name;
    input.card_kind = hand_over.card_type.kind;
    input.price = hand_over.card_type.price;
    input.amount = hand_over.price_after_discount;
    input.in_store_discount = hand_over.card_type.in_store_discount;
    input.included_items = hand_over.card_type.included_items;
    input.months = hand_over.card_type.months;
    input.payment_method = payment_method;
    input.photo_file = photo_file;
    return input;
}

CardIssueWindow::CardIssueWindow(StoreSession& session, const CardIssueHandOver& hand_over, QWidget* parent)
    : QDialog(parent), session_(session), hand_over_(hand_over), payment_method_box_(new QLineEdit),
      summary_label_(new QLabel), photo_frame_(new QFrame), camera_button_(new QPushButton(kOpenCamera)),
      photo_status_(new QLabel), confirm_button_(new QPushButton(QStringLiteral("确定"))) {
    setWindowTitle(QStringLiteral("办理会员卡：收款"));
    payment_method_box_->setReadOnly(true);
    summary_label_->setText(summary_text(hand_over_));
    photo_frame_->setFrameShape(QFrame::Box);
    photo_frame_->setMinimumSize(240, 180);

    auto* payments = new QHBoxLayout;
    payments->addWidget(new QLabel(QStringLiteral("收银方式")));
    payment_buttons_ =
        add_payment_buttons(payments, this, [this](const QString& method) { payment_method_box_->setText(method); });
    payments->addWidget(payment_method_box_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_label_);
    layout->addLayout(payments);
    layout->addWidget(photo_frame_);
    layout->addWidget(camera_button_);
    layout->addWidget(photo_status_);
    layout->addWidget(confirm_button_);
    camera_button_->setAutoDefault(false);
    connect(camera_button_, &QPushButton::clicked, this, &CardIssueWindow::use_camera);
    connect(confirm_button_, &QPushButton::clicked, this, &CardIssueWindow::confirm);
}

CardIssueWindow::~CardIssueWindow() {
    if (camera_)
        camera_->close();
}

QPushButton* CardIssueWindow::payment_button(const QString& method) const {
    const qsizetype index = bookings::payment_method_texts().indexOf(method);
    return index < 0 ? nullptr : payment_buttons_[index];
}

// The first click opens the preview, the next ones take the picture.
void CardIssueWindow::use_camera() {
    if (!camera_) {
        camera_ = std::make_unique<Camera>();
        if (camera_->start(photo_frame_))
            camera_button_->setText(QStringLiteral("拍照"));
        return;
    }
    if (camera_->save_picture(camera_picture()))
        photo_status_->setText(kPhotoTaken);
}

QString CardIssueWindow::camera_picture() const { return photo_folder_.filePath(QStringLiteral("photo.jpg")); }

QString CardIssueWindow::photo_file() const {
    return photo_status_->text() == kPhotoTaken ? camera_picture() : QString();
}

void CardIssueWindow::confirm() {
    confirm_button_->setEnabled(false);
    const bool issued =
        issue_member_card(session_, card_issue_input(hand_over_, payment_method_box_->text(), photo_file()));
    confirm_button_->setEnabled(true);
    if (issued)
        accept();
}
