#include "app/login_window.h"

#include "app/field_checks.h"
#include "app/login_store.h"
#include "app/reference_tables_store.h"
#include "app/messages.h"
#include "app/store_pictures.h"
#include "core/program_name.h"
#include "platform/desktop_shortcut.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {
const QStringList kPosts{QStringLiteral("员工"), QStringLiteral("管理")};
constexpr int kFormWidth = 320;

QLineEdit* password_edit() {
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    return field;
}

QPushButton* plain_button(const QString& text) {
    auto* button = new QPushButton(text);
    button->setAutoDefault(false); // only the shown panel's own button is the default
    return button;
}

QFormLayout* panel_form(QWidget* panel) {
    auto* form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return form;
}
} // namespace

LoginWindow::LoginWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), panels_(new QStackedWidget) {
    setWindowTitle(kProgramName + QStringLiteral(" - 登录"));
    auto* header = new QLabel(kProgramName);
    QFont big = header->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    header->setFont(big);
    header->setAlignment(Qt::AlignCenter);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->addWidget(panels_);
    auto* version = new QLabel(QStringLiteral("版本 ") + QCoreApplication::applicationVersion());
    version->setAlignment(Qt::AlignRight);
    login_panel_ = make_login_panel();
    registration_panel_ = make_registration_panel();
    panels_->addWidget(login_panel_);
    panels_->addWidget(registration_panel_);
    panels_->setMinimumWidth(kFormWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(header);
    layout->addWidget(frame);
    layout->addWidget(version);
    show_panel(login_panel_);
    account_field_->setFocus();
}

QWidget* LoginWindow::make_login_panel() {
    auto* panel = new QWidget;
    account_field_ = new QLineEdit;
    password_field_ = password_edit();
    login_button_ = plain_button(QStringLiteral("登录"));
    to_registration_ = plain_button(QStringLiteral("注册账号"));
    renewal_notice_ = new QLabel(QStringLiteral("登录已失效，请重新输入密码后继续"));
    renewal_notice_->setVisible(false);
    auto* form = panel_form(panel);
    form->addRow(renewal_notice_);
    form->addRow(QStringLiteral("账号"), account_field_);
    form->addRow(QStringLiteral("密码"), password_field_);
    form->addRow(login_button_);
    form->addRow(to_registration_);
    connect(login_button_, &QPushButton::clicked, this, &LoginWindow::on_login);
    connect(to_registration_, &QPushButton::clicked, this, [this] { show_panel(registration_panel_); });
    return panel;
}

void LoginWindow::ask_operator_again() {
    renewing_ = true;
    renewal_notice_->setVisible(true);
    account_field_->setText(session_.operator_account);
    account_field_->setReadOnly(true);
    to_registration_->setVisible(false);
    centre_on_screen();
    password_field_->setFocus();
}

bool renew_operator_login(StoreSession& session) {
    LoginWindow window(session, QApplication::activeWindow());
    window.ask_operator_again();
    return window.exec() == QDialog::Accepted;
}

QWidget* LoginWindow::make_registration_panel() {
    auto* panel = new QWidget;
    new_account_field_ = new QLineEdit;
    new_password_field_ = password_edit();
    new_name_field_ = new QLineEdit;
    new_post_chooser_ = new QComboBox;
    new_post_chooser_->addItems(kPosts);
    manager_password_field_ = password_edit();
    register_button_ = plain_button(QStringLiteral("注册"));
    auto* to_login = plain_button(QStringLiteral("返回登录"));
    auto* form = panel_form(panel);
    form->addRow(QStringLiteral("账号"), new_account_field_);
    form->addRow(QStringLiteral("密码"), new_password_field_);
    form->addRow(QStringLiteral("姓名"), new_name_field_);
    form->addRow(QStringLiteral("职务"), new_post_chooser_);
    form->addRow(QStringLiteral("管理密码"), manager_password_field_);
    form->addRow(register_button_);
    form->addRow(to_login);
    connect(register_button_, &QPushButton::clicked, this, &LoginWindow::on_register);
    connect(to_login, &QPushButton::clicked, this, [this] { show_panel(login_panel_); });
    return panel;
}

void LoginWindow::centre_on_screen() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The stack takes the size of the shown panel only.
void LoginWindow::show_panel(QWidget* panel) {
    for (QWidget* page : {login_panel_, registration_panel_})
        page->setSizePolicy(QSizePolicy::Preferred, page == panel ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    panels_->setCurrentWidget(panel);
    login_button_->setDefault(panel == login_panel_);
    register_button_->setDefault(panel == registration_panel_);
    centre_on_screen();
}

void LoginWindow::on_login() {
    create_desktop_shortcut();
    if (!login_fields_filled())
        return;
    login_button_->setEnabled(false);
    const bool logged_in = passed(login::log_in(session_, account_field_->text(), password_field_->text()));
    login_button_->setEnabled(true);
    if (!logged_in)
        return;
    if (!session_.offline)
        keep_for_offline();
    password_field_->clear();
    accept();
    if (!session_.offline && !renewing_)
        fetch_store_pictures();
}

bool LoginWindow::login_fields_filled() {
    return !refuse_empty(account_field_, QStringLiteral("请输入登录账号！"))
        && !refuse_empty(password_field_, QStringLiteral("请输入登录密码！"))
        && !refuse_typed_text(account_field_, QStringLiteral("账号"))
        && !refuse_typed_text(password_field_, QStringLiteral("密码"));
}

// The operator is logged in already: a local row that could not be kept, or a local copy of the store's
// tables that could not be refreshed, only costs the offline road.
void LoginWindow::keep_for_offline() {
    const auto kept = login::keep_operator_for_offline(session_, account_field_->text(), password_field_->text());
    if (!kept)
        show_failure({QStringLiteral("本机未能保存此账号，断网时无法用它登录：") + kept.error().message});
    if (renewing_)
        return; // the request that waits on this login goes first; the tables were refreshed at start
    const auto refreshed = reference_tables::refresh(session_);
    if (!refreshed)
        show_failure({QStringLiteral("本机数据未能更新，断网时卡种、项目等可能不是最新的：") + refreshed.error().message});
}

// The operator is logged in already: a failed read only leaves the pictures as they are.
void LoginWindow::fetch_store_pictures() {
    const auto markers = login::fetch_picture_settings(session_);
    if (markers)
        picture_thread_ = refresh_store_pictures(session_.account, markers->has_logo, markers->has_qr);
}

void LoginWindow::on_register() {
    if (!registration_fields_filled())
        return;
    register_button_->setEnabled(false);
    const NewStaff staff{new_account_field_->text(), new_password_field_->text(), new_name_field_->text(),
                         new_post_chooser_->currentText()};
    const bool registered = passed(login::register_staff(session_, staff, manager_password_field_->text()));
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
        && !refuse_empty(manager_password_field_, QStringLiteral("注册账号为敏感操作，必须输入管理密码！"))
        && !refuse_typed_text(new_account_field_, QStringLiteral("账号"))
        && !refuse_typed_text(new_password_field_, QStringLiteral("密码"))
        && !refuse_typed_text(new_name_field_, QStringLiteral("姓名"))
        && !refuse_typed_text(manager_password_field_, QStringLiteral("管理密码"));
}
