#include "sms/birthday_list_window.h"

#include "app/list_export.h"
#include "app/messages.h"
#include "app/repaint_pacer.h"
#include "core/number_text.h"
#include "sms/member_care_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QStringList kColumns{QStringLiteral("卡号"),       QStringLiteral("卡类型"),     QStringLiteral("客户姓名"),
                           QStringLiteral("客户生日"),   QStringLiteral("客户手机号"), QStringLiteral("距生日天数")};
constexpr double kNumberTolerance = 0.0000001;
} // namespace

BirthdayListWindow::BirthdayListWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), interval_box_(new QLineEdit),
      query_button_(new QPushButton(QStringLiteral("查询"))), export_button_(new QPushButton(QStringLiteral("导出"))),
      busy_indicator_(new QProgressBar), birthday_list_(new QTreeWidget) {
    setWindowTitle(QStringLiteral("生日提醒"));
    resize(820, 520);
    interval_box_->setMaximumWidth(80);
    busy_indicator_->setRange(0, 0);
    busy_indicator_->setMaximumWidth(160);
    busy_indicator_->hide();
    birthday_list_->setColumnCount(int(kColumns.size()));
    birthday_list_->setHeaderLabels(kColumns);
    birthday_list_->setRootIsDecorated(false);
    birthday_list_->setUniformRowHeights(true);
    for (const auto& [column, width] : {std::pair{0, 120}, {1, 100}, {2, 110}, {3, 140}, {4, 130}})
        birthday_list_->setColumnWidth(column, width);
    auto* close_button = new QPushButton(QStringLiteral("关闭"));
    for (QPushButton* button : {query_button_, export_button_, close_button})
        button->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("间隔时间：")));
    bar->addWidget(interval_box_);
    bar->addWidget(new QLabel(QStringLiteral("天内过生日的会员")));
    bar->addWidget(query_button_);
    bar->addWidget(busy_indicator_);
    bar->addStretch(1);
    bar->addWidget(export_button_);
    bar->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(birthday_list_, 1);

    connect(query_button_, &QPushButton::clicked, this, &BirthdayListWindow::query_birthdays);
    connect(export_button_, &QPushButton::clicked, this, &BirthdayListWindow::export_birthdays);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<double> BirthdayListWindow::checked_interval() {
    const QString text = interval_box_->text();
    const std::optional<double> interval = number_from_text(text);
    if (text.isEmpty() || !interval || *interval < -kNumberTolerance) {
        show_tip(text.isEmpty() ? QStringLiteral("请输入间隔时间！") : QStringLiteral("间隔时间输入错误！"));
        interval_box_->setFocus();
        return std::nullopt;
    }
    return interval;
}

void BirthdayListWindow::set_buttons_enabled(bool enabled) {
    query_button_->setEnabled(enabled);
    export_button_->setEnabled(enabled);
}

void BirthdayListWindow::query_birthdays() {
    const std::optional<double> interval = checked_interval();
    if (!interval)
        return;
    set_buttons_enabled(false);
    birthday_list_->clear();
    busy_indicator_->show();
    RepaintPacer pacer;
    const auto listed = member_care::list_birthdays(session_, *interval, QDate::currentDate(), [this, &pacer](const CareRows& rows) {
        QList<QTreeWidgetItem*> items;
        for (const QStringList& row : rows)
            items << new QTreeWidgetItem(row);
        birthday_list_->addTopLevelItems(items);
        pacer.page_added();
    });
    busy_indicator_->hide();
    set_buttons_enabled(true);
    if (!listed)
        show_failure(listed.error());
}

void BirthdayListWindow::export_birthdays() {
    set_buttons_enabled(false);
    export_report_list(this, *birthday_list_, QStringLiteral("生日提醒"), kColumns, MessageKind::Tip);
    set_buttons_enabled(true);
}

void open_birthday_list_window(StoreSession& session, QWidget* parent) {
    BirthdayListWindow window(session, parent);
    window.exec();
}
