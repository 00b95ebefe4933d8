#include "app/login_window.h"

#include "app/field_checks.h"
#include "app/local_staff.h"
#include "app/messages.h"
#include "app/store_pictures.h"
#include "core/password_hash.h"
#include "core/program_name.h"
#include "data/global_objects.h"
#include "data/local_files.h"
#include "data/local_table.h"
#include "data/server_link.h"
#include "data/table_definitions.h"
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
const QString kWrongLogin = QStringLiteral("账号或密码错误，请重新输入！");
const QStringList kPosts{QStringLiteral("员工"), QStringLiteral("管理")};

// A query of this window on a connection of its own; the operator is told why one failed.
std::optional<RecordSet> ask_server(const QString& request_text) {
    auto reply = query_once(request_text);
    if (!reply)
        report_request_failure();
    return reply;
}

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

// The store's row of the local settings table gets the paper width of the settings reply.
void mirror_paper_width(const QString& value) {
    LocalTable table;
    if (!open_local_table(table, table_names::system_settings))
        return;
    if (find_store_record(table) > 0)
        table.modify_field(settings_fields::paper_width, value);
}
} // namespace

LoginLayout login_layout(const QSize& screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    const QPoint frame((sw - kFrameSize.width()) / 2, (sh - kFrameSize.height()) / 2);
    return {QPoint((sw - kHeaderWidth) / 2, 0), frame, frame + QPoint(kPanelOffset, 0), QPoint(sw - 50, 0),
            QPoint(10, sh - 80)};
}

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent) {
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
    const bool logged_in = runtime().offline_mode ? check_offline() : check_online();
    login_button_->setEnabled(true);
    if (!logged_in)
        return;
    password_field_->clear();
    accept();
    if (!runtime().offline_mode)
        fetch_store_settings();
}

bool LoginWindow::login_fields_filled() {
    return !refuse_empty(account_field_, QStringLiteral("请输入登录账号！"))
        && !refuse_empty(password_field_, QStringLiteral("请输入登录密码！"));
}

bool LoginWindow::check_online() {
    const QString account = account_field_->text();
    const auto reply = ask_server(build_request_text(222, identity_fields() + QStringList{account, password_field_->text()}));
    if (!reply)
        return false;
    RuntimeValues& values = runtime();
    values.operator_name = reply->field(QStringLiteral("姓名"));
    values.operator_post = reply->field(QStringLiteral("职务"));
    if (values.operator_name.isEmpty()) {
        show_message(kWrongLogin);
        return false;
    }
    values.operator_account = account;
    return true;
}

bool LoginWindow::check_offline() {
    const auto staff = find_local_staff(QStringLiteral("用户名"), account_field_->text(), password_field_->text());
    if (!staff) {
        show_message(kWrongLogin);
        return false;
    }
    runtime().operator_name = staff->name;
    runtime().operator_post = staff->post;
    return true;
}

void LoginWindow::fetch_store_settings() {
    const auto reply = query_once(build_request_text(250, identity_fields()));
    if (!reply)
        return;
    const QString width = reply->field(settings_fields::paper_width);
    if (!width.isEmpty())
        mirror_paper_width(width);
    picture_thread_ = refresh_store_pictures(runtime().store_account, !reply->field(settings_fields::logo).isEmpty(),
                                             !reply->field(settings_fields::qr).isEmpty());
}

void LoginWindow::on_register() {
    if (!registration_fields_filled())
        return;
    register_button_->setEnabled(false);
    const bool registered = register_staff();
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

bool LoginWindow::register_staff() {
    const QString account = new_account_field_->text();
    const auto taken = ask_server(build_request_text(89, identity_fields() + QStringList{account}));
    if (!taken)
        return false;
    if (!taken->field(QStringLiteral("用户名")).isEmpty()) {
        show_message(QStringLiteral("用户名重复！请重新输入"));
        return false;
    }
    if (!manager_password_accepted())
        return false;
    const RuntimeValues& values = runtime();
    const QString password = new_password_field_->text();
    const QString name = new_name_field_->text();
    const QString post = new_post_chooser_->currentText();
    if (!ask_server(build_request_text(224, {values.store_account, values.store_name, account, password, name, post,
                                             values.store_account, values.store_name})))
        return false;
    append_local_record(table_names::staff,
                        {account, hash_password(password), name, post, values.store_account, values.store_name});
    return true;
}

// The manager's account for the typed password; failing that, the match of the typed password.
bool LoginWindow::manager_password_accepted() {
    const QString typed = manager_password_field_->text();
    const auto manager = ask_server(build_request_text(90, identity_fields() + QStringList{typed}));
    if (!manager)
        return false;
    if (!manager->field(QStringLiteral("用户名")).isEmpty())
        return true;
    const auto match = ask_server(build_request_text(223, identity_fields() + QStringList{typed}));
    if (!match)
        return false;
    if (match->field(QStringLiteral("密码")) == typed)
        return true;
    show_message(QStringLiteral("管理密码错误，请重新填写！"));
    return false;
}
