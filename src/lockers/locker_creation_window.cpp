#include "lockers/locker_creation_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/number_text.h"
#include "core/settings.h"
#include "lockers/locker_store.h"
#include "sales/manager_password_window.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

LockerCreationWindow::LockerCreationWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), count_box_(new QLineEdit), password_box_(new QLineEdit),
      progress_label_(new QLabel), create_button_(new QPushButton(QStringLiteral("创建"))) {
    setWindowTitle(QStringLiteral("创建租赁柜"));
    setMinimumWidth(380);
    password_box_->setEchoMode(QLineEdit::Password);
    create_button_->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("柜子数量："), count_box_);
    form->addRow(QStringLiteral("管理密码："), password_box_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("创建后原有的柜子及租赁记录将全部清除")));
    layout->addWidget(progress_label_);
    layout->addWidget(create_button_, 0, Qt::AlignRight);
    connect(create_button_, &QPushButton::clicked, this, &LockerCreationWindow::create_lockers);
}

bool LockerCreationWindow::count_accepted(int& count) {
    const std::optional<double> number = number_from_text(count_box_->text());
    if (refuse_when(number && *number - kMaxLockerCount > 0.0000001, count_box_,
                    QStringLiteral("数量超出最大值1000,如有需要1000以上请联系")
                        + setting(QStringLiteral("lockers/support_contact")) + QStringLiteral("！"))
        || refuse_when(!number || *number < 0 || std::floor(*number) != *number, count_box_,
                       QStringLiteral("请输入柜子数量！")))
        return false;
    count = int(*number);
    return true;
}

void LockerCreationWindow::create_lockers() {
    create_button_->setEnabled(false);
    int count = 0;
    if (!count_accepted(count)) {
        create_button_->setEnabled(true);
        return;
    }
    if (refuse_empty(password_box_, QStringLiteral("请输入管理密码！"))) {
        create_button_->setEnabled(true);
        return;
    }
    if (!manager_password_accepted(session_, password_box_->text())) {
        create_button_->setEnabled(true);
        return;
    }
    const auto created = lockers::create(session_, count);
    create_button_->setEnabled(true);
    if (!created) {
        show_failure(created.error());
        return;
    }
    progress_label_->setText(QStringLiteral("创建中请稍等，请勿关闭:  %1/%1").arg(count));
    show_message(QStringLiteral("柜子创建完毕！"));
    accept();
}

bool open_locker_creation(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return false;
    LockerCreationWindow window(session, parent);
    return window.exec() == QDialog::Accepted;
}
