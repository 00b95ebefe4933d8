#include "app/login_window.h"

#include "app/field_checks.h"
#include "app/login_store.h"
#include "app/messages.h"
#include "app/store_pictures.h"
#include "core/program_name.h"
#include "platform/desktop_shortcut.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
constexpr QSize kFrameSize(1276, 632);
constexpr int kHeaderWidth = 432;
constexpr int kPanelOffset = 836;
const QStringList kPosts{QStringLiteral("员工"), QStringLiteral("管理")};

QLineEdit* password_edit() {
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    return field;
}

QPushButton* plain_button(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false); // Enter must not press a button of the other panel
    return button;
}
} // namespace

LoginLayout login_layout(const QSize& screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    const QPoint frame((sw - kFrameSize.width()) / 2, (sh - kFrameSize.height()) / 2);
    return {QPoint((sw - kHeaderWidth) / 2, 0), frame, frame + QPoint(kPanelOffset, 0), QPoint(sw - 50, 0),
            QPoint(10, sh - 80)};
}

LoginWindow::LoginWindow(StoreSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(kProgramName);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame_ = frame;
    frame_->resize(kFrameSize);
    header_ = new QLabel(kProgramName, this);
    header_->setFixedWidth(kHeaderWidth);
    header_->setAlignment(Qt::AlignCenter);
    corner_ = new QLabel(this);
    footer_ = new QLabel(this);
    auto* version = new QLabel(QCoreApplication::applicationVersion(), frame_);
    version->move(16, kFrameSize.height() - 32);
    login_panel_ = make_login_panel();
    registration_panel_ = make_registration_panel();
    place_controls();
    show_panel(login_panel_);
    account_field_->setFocus();
}

QWidget* LoginWindow::make_login_panel() {
    auto* panel = new QWidget(this);
    account_field_ = new QLineEdit;
    password_field_ = password_edit();
    login_button_ = plain_button(QStringLiteral("登录"));
    auto* to_registration = plain_button(QStringLiteral("注册账号"));
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("账号"), account_field_);
    form->addRow(QStringLiteral("密码"), password_field_);
    form->addRow(login_button_);
    form->addRow(to_registration);
    connect(login_button_, &QPushButton::clicked, this, &LoginWindow::on_login);
    connect(to_registration, &QPushButton::clicked, this, [this] { show_panel(registration_panel_); });
    return panel;
}

QWidget* LoginWindow::make_registration_panel() {
    auto* panel = new QWidget(this);
    new_account_field_ = new QLineEdit;
    new_password_field_ = password_edit();
    new_name_field_ = new QLineEdit;
    new_post_chooser_ = new QComboBox;
    new_post_chooser_->addItems(kPosts);
    manager_password_field_ = password_edit();
    register_button_ = plain_button(QStringLiteral("注册"));
    auto* to_login = plain_button(QStringLiteral("返回登录"));
    auto* form = new QFormLayout(panel);
    form->addRow(QStringLiteral("账号"), new_account_field_);
    form->addRow(QStringLiteral("密码"), new_password_field_);
    form->addRow(QStringLiteral("姓名"), new_name_field_);
    form->addRow(QStringLiteral("职务"), new_post_chooser_);
    form->addRow(QStringLiteral("管理密码"), manager_password_field_);
    form->addRow(register_button_);
    form->addRow(to_login);
    connect(register_button_, &QPushButton::clicked, this, &LoginWindow::on_register);
    for (QLineEdit* field : {new_account_field_, new_password_field_, new_name_field_, manager_password_field_})
        connect(field, &QLineEdit::returnPressed, this, &LoginWindow::on_register);
    connect(to_login, &QPushButton::clicked, this, [this] { show_panel(login_panel_); });
    return panel;
}

void LoginWindow::place_controls() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, kFrameSize.width(), kFrameSize.height());
    setGeometry(area);
    const LoginLayout layout = login_layout(area.size());
    header_->move(layout.header);
    frame_->move(layout.frame);
    const QSize panel_size(kFrameSize.width() - kPanelOffset, kFrameSize.height());
    for (QWidget* panel : {login_panel_, registration_panel_}) {
        panel->resize(panel_size);
        panel->move(layout.panels);
    }
    corner_->move(layout.corner);
    footer_->move(layout.footer);
}

void LoginWindow::show_panel(QWidget* panel) {
    login_panel_->setVisible(panel == login_panel_);
    registration_panel_->setVisible(panel == registration_panel_);
}

void LoginWindow::on_login() {
    create_desktop_shortcut();
    if (!login_fields_filled())
        return;
    login_button_->setEnabled(false);
    const bool logged_in = passed(log_in_operator(session_, account_field_->text(), password_field_->text()));
    login_button_->setEnabled(true);
    if (!logged_in)
        return;
    password_field_->clear();
    accept();
    if (!session_.offline)
        fetch_store_pictures();
}

bool LoginWindow::login_fields_filled() {
    return !refuse_empty(account_field_, QStringLiteral("请输入登录账号！"))
        && !refuse_empty(password_field_, QStringLiteral("请输入登录密码！"));
}

// The operator is logged in already: a failed read only leaves the pictures as they are.
void LoginWindow::fetch_store_pictures() {
    const auto markers = fetch_picture_settings(session_);
    if (markers)
        picture_thread_ = refresh_store_pictures(session_.account, markers->has_logo, markers->has_qr);
}

void LoginWindow::on_register() {
    if (!registration_fields_filled())
        return;
    register_button_->setEnabled(false);
    const NewStaff staff{new_account_field_->text(), new_password_field_->text(), new_name_field_->text(),
                         new_post_chooser_->currentText()};
    const bool registered = passed(register_staff(session_, staff, manager_password_field_->text()));
    register_button_->setEnabled(true);
    if (!registered)
        return;
    show_message(QStringLiteral("恭喜注册成功！"));
    new_password_field_->clear();
    manager_password_field_->clear();
    show_panel(login_panel_);
    account_field_->setText(new_account_field_->text());
}

bool LoginWindow::registration_fields_filled() {
    return !refuse_empty(new_account_field_, QStringLiteral("请输入账号"))
        && !refuse_empty(new_password_field_, QStringLiteral("请输入密码"))
        && !refuse_empty(new_name_field_, QStringLiteral("请输入姓名"))
        && !refuse_empty(manager_password_field_, QStringLiteral("注册账号为敏感操作，必须输入管理密码！"));
}
