#include "members/package_ticket_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/number_text.h"
#include "members/card_type_store.h"
#include "members/package_ticket_store.h"
#include "sales/manager_password_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kChosen = QStringLiteral("选中");
const QString kNotChosen = QStringLiteral("取消选中");

QTreeWidget* make_list(const QStringList& headers) {
    auto* list = new QTreeWidget;
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}
} // namespace

PackageTicketWindow::PackageTicketWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), tabs_(new QTabWidget), name_field_(new QLineEdit),
      amount_field_(new QLineEdit), password_field_(new QLineEdit),
      item_list_(make_list({QStringLiteral("项目"), QStringLiteral("选中状态")})),
      save_button_(new QPushButton(QStringLiteral("保存"))), hint_button_(new QPushButton(QStringLiteral("说明"))),
      ticket_list_(make_list({QStringLiteral("套票名称"), QStringLiteral("套票金额"), QStringLiteral("套票包含项目")})),
      list_button_(new QPushButton(QStringLiteral("查看我已设置的套票"))) {
    setWindowTitle(QStringLiteral("套票设置"));
    tabs_->addTab(make_setting_page(), QStringLiteral("套票设置"));
    tabs_->addTab(make_view_page(), QStringLiteral("套票查看"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(640, 520);
    const auto names = card_types::service_item_names(session_);
    if (!names) {
        show_failure(names.error());
        return;
    }
    for (const QString& name : *names)
        item_list_->addTopLevelItem(new QTreeWidgetItem({name, kNotChosen}));
}

QWidget* PackageTicketWindow::make_setting_page() {
    password_field_->setEchoMode(QLineEdit::Password);
    for (QPushButton* button : {save_button_, hint_button_})
        button->setAutoDefault(false);
    connect(save_button_, &QPushButton::clicked, this, &PackageTicketWindow::save_ticket);
    connect(hint_button_, &QPushButton::clicked, this,
            [] { show_tip(QStringLiteral("设置套票后可在非会员收费处直接点选出票！")); });
    connect(item_list_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* row) {
        row->setText(1, row->text(1) == kChosen ? kNotChosen : kChosen);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("套票名称"), name_field_);
    form->addRow(QStringLiteral("套票金额"), amount_field_);
    form->addRow(QStringLiteral("管理密码"), password_field_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint_button_);
    buttons->addStretch();
    buttons->addWidget(save_button_);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("点击项目选中或取消选中：")));
    layout->addWidget(item_list_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* PackageTicketWindow::make_view_page() {
    list_button_->setAutoDefault(false);
    connect(list_button_, &QPushButton::clicked, this, &PackageTicketWindow::load_ticket_list);
    ticket_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ticket_list_, &QTreeWidget::customContextMenuRequested, this, &PackageTicketWindow::show_ticket_menu);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("右键可删除套票")), 1);
    bottom->addWidget(list_button_);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ticket_list_, 1);
    layout->addLayout(bottom);
    return page;
}

// In this order; an amount of blanks only or that is no number counts as not entered.
bool PackageTicketWindow::fields_complete() {
    const QString amount = amount_field_->text();
    return !refuse_empty(name_field_, QStringLiteral("请输入套票的名称，例如A组套票"))
        && !refuse_when(!is_number_text(amount) || text_to_number(amount) < 0, amount_field_,
                        QStringLiteral("请输入套票的金额"))
        && !refuse_empty(password_field_, QStringLiteral("请输入管理密码"));
}

QStringList PackageTicketWindow::chosen_items() const {
    QStringList names;
    for (int i = 0; i < item_list_->topLevelItemCount(); ++i)
        if (item_list_->topLevelItem(i)->text(1) == kChosen)
            names << item_list_->topLevelItem(i)->text(0);
    return names;
}

void PackageTicketWindow::save_ticket() {
    if (!fields_complete())
        return;
    save_button_->setEnabled(false);
    const QStringList items = chosen_items();
    bool saved = manager_password_accepted(session_, password_field_->text());
    if (saved && items.isEmpty()) {
        show_message(QStringLiteral("您未选中任何项目！"));
        saved = false;
    }
    saved = saved && passed(package_tickets::add(session_, {name_field_->text(), amount_field_->text(), package_tickets::items_text(items)}));
    if (saved) {
        name_field_->clear();
        amount_field_->clear();
        password_field_->clear();
        for (int i = 0; i < item_list_->topLevelItemCount(); ++i)
            item_list_->topLevelItem(i)->setText(1, kNotChosen);
        show_message(QStringLiteral("套票设置成功！"));
    }
    save_button_->setEnabled(true);
}

void PackageTicketWindow::load_ticket_list() {
    list_button_->setEnabled(false);
    ticket_list_->clear();
    const auto tickets = package_tickets::list(session_);
    if (!tickets)
        show_failure(tickets.error());
    for (const PackageTicket& ticket : tickets.value_or(QList<PackageTicket>()))
        ticket_list_->addTopLevelItem(new QTreeWidgetItem({ticket.name, ticket.amount, ticket.items}));
    list_button_->setEnabled(true);
    if (tickets)
        tabs_->setCurrentIndex(1);
}

void PackageTicketWindow::show_ticket_menu(const QPoint& position) {
    QTreeWidgetItem* row = ticket_list_->itemAt(position);
    if (!row)
        return;
    ticket_list_->setCurrentItem(row);
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("删除该套票")), &QAction::triggered, this,
            &PackageTicketWindow::delete_selected_ticket);
    menu.exec(ticket_list_->viewport()->mapToGlobal(position));
}

void PackageTicketWindow::delete_selected_ticket() {
    QTreeWidgetItem* row = ticket_list_->currentItem();
    if (!row)
        return;
    if (!admin_gate_passed(session_, this))
        return;
    if (!passed(package_tickets::remove(session_, {row->text(0), row->text(1), row->text(2)})))
        return;
    delete row;
    show_message(QStringLiteral("套票删除成功！"));
}

void open_package_tickets(StoreSession& session, QWidget* parent) {
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    PackageTicketWindow window(session, parent);
    window.exec();
}
