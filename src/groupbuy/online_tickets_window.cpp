/*
 * Shows online purchases in two tabs, all of them or a date range, and lets the operator issue a
 * ticket or file a refund for one. The list row holds the purchase between actions: fill writes it
 * and purchase_of reads it back. Issuing and refunding work on the current row of the full list
 * and, on success, change or delete that row without reloading. A refund goes through
 * OnlineRefundWindow, whose accepted result means it was filed. The opening function loads the
 * list, the constructor does not.
 */
#include "groupbuy/online_tickets_window.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "core/online_purchase_rules.h"
#include "groupbuy/online_ticket.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These captions also carry the state: purchase_of and ticket_refund_allowed compare the column
// with 已验证, so the wording has to stay the same in both places.
const QString kIssued = QStringLiteral("已验证");
const QString kWaiting = QStringLiteral("等待验证");
constexpr int kStateColumn = 5;
constexpr int kKeyRole = Qt::UserRole;

QTreeWidget* purchase_list() {
    auto* list = new QTreeWidget;
    list->setColumnCount(6);
    list->setHeaderLabels({QStringLiteral("购买日期"), QStringLiteral("购买项目"), QStringLiteral("项目价格"),
                           QStringLiteral("卡号"), QStringLiteral("购买人预留信息"), QStringLiteral("验证状态")});
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

// Starts hidden; the loading methods show it and fill hides it again.
QLabel* busy_label() {
    auto* label = new QLabel(QStringLiteral("正在加载…"));
    label->setVisible(false);
    return label;
}

QDateEdit* day_picker() {
    auto* picker = new QDateEdit(QDate::currentDate());
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return picker;
}

QPushButton* plain_button(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    return button;
}

// Undoes what fill wrote: columns 0 to 4 in header order, the state from its caption, the key from
// the item data of column 0. A row that is not 已验证 gets an empty state, whatever the server had
// sent.
OnlinePurchase purchase_of(const QTreeWidgetItem& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
            row.text(kStateColumn) == kIssued ? kVerifiedState : QString(), row.data(0, kKeyRole).toString()};
}
} // namespace

OnlineTicketsWindow::OnlineTicketsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), all_list_(purchase_list()), range_list_(purchase_list()),
      start_picker_(day_picker()), end_picker_(day_picker()), all_busy_(busy_label()), range_busy_(busy_label()) {
    setWindowTitle(QStringLiteral("网络购票"));
    resize(860, 520);

    auto* reload = plain_button(QStringLiteral("刷新"));
    auto* issue = plain_button(QStringLiteral("出票"));
    auto* refund = plain_button(QStringLiteral("退款"));
    connect(reload, &QPushButton::clicked, this, &OnlineTicketsWindow::load_online_purchases);
    connect(issue, &QPushButton::clicked, this, &OnlineTicketsWindow::issue_selected_ticket);
    connect(refund, &QPushButton::clicked, this, &OnlineTicketsWindow::refund_selected_purchase);
    auto* all_buttons = new QHBoxLayout;
    // Issue and refund are on this page alone, as selected_row looks at all_list_ only.
    for (QWidget* widget : QList<QWidget*>{reload, issue, refund, all_busy_})
        all_buttons->addWidget(widget);
    all_buttons->addStretch(1);
    auto* all_page = new QWidget;
    auto* all_layout = new QVBoxLayout(all_page);
    all_layout->addLayout(all_buttons);
    all_layout->addWidget(all_list_, 1);

    auto* query = plain_button(QStringLiteral("查询"));
    connect(query, &QPushButton::clicked, this, &OnlineTicketsWindow::query_online_purchases);
    auto* range_bar = new QHBoxLayout;
    range_bar->addWidget(new QLabel(QStringLiteral("开始日期：")));
    range_bar->addWidget(start_picker_);
    range_bar->addWidget(new QLabel(QStringLiteral("结束日期：")));
    range_bar->addWidget(end_picker_);
    range_bar->addWidget(query);
    range_bar->addWidget(range_busy_);
    range_bar->addStretch(1);
    auto* range_page = new QWidget;
    auto* range_layout = new QVBoxLayout(range_page);
    range_layout->addLayout(range_bar);
    range_layout->addWidget(range_list_, 1);

    auto* tabs = new QTabWidget;
    tabs->addTab(all_page, QStringLiteral("全部购买"));
    tabs->addTab(range_page, QStringLiteral("按日期查询"));
    auto* close = plain_button(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
}

// Appends only, so callers clear the list first. The guard hides the busy label on the failure
// path too, where the list stays empty and the error is shown.
void OnlineTicketsWindow::fill(QTreeWidget* list, QLabel* busy, const Result<QList<OnlinePurchase>>& purchases) {
    const auto hide = qScopeGuard([busy] { busy->setVisible(false); });
    if (!purchases) {
        show_failure(purchases.error());
        return;
    }
    for (const OnlinePurchase& purchase : *purchases) {
        auto* row = new QTreeWidgetItem({purchase.date, purchase.item, purchase.price, purchase.card, purchase.info,
                                         purchase.state == kVerifiedState ? kIssued : kWaiting});
        // The key has no column of its own, yet issuing and refunding send it to the server.
        row->setData(0, kKeyRole, purchase.key);
        list->addTopLevelItem(row);
    }
}

void OnlineTicketsWindow::load_online_purchases() {
    all_busy_->setVisible(true);
    all_list_->clear();
    // The request is an argument, so it finishes before fill starts; the label shown above is
    // hidden once the reply is there.
    fill(all_list_, all_busy_, online_purchases::list(session_));
}

void OnlineTicketsWindow::query_online_purchases() {
    range_busy_->setVisible(true);
    range_list_->clear();
    fill(range_list_, range_busy_, online_purchases::between(session_, start_picker_->date(), end_picker_->date()));
}

// Tells the operator when no row is current, so callers just return on null.
QTreeWidgetItem* OnlineTicketsWindow::selected_row() {
    QTreeWidgetItem* row = all_list_->currentItem();
    if (!row)
        show_message(QStringLiteral("请先选择一条网络购买记录！"));
    return row;
}

void OnlineTicketsWindow::issue_selected_ticket() {
    QTreeWidgetItem* row = selected_row();
    if (!row)
        return;
    // Read back from the row, so a row already showing 已验证 is refused by issue_ticket without a
    // request.
    const OnlinePurchase purchase = purchase_of(*row);
    if (const auto issued = online_purchases::issue_ticket(session_, purchase); !issued) {
        // Another desk issued it: the list now says so too.
        if (issued.error().message == kTicketIssuedMessage)
            row->setText(kStateColumn, kIssued);
        show_failure(issued.error());
        return;
    }
    // Set before printing, so that a failed print still leaves the row refusing another issue or a
    // refund.
    row->setText(kStateColumn, kIssued);
    // The ticket stands whatever the printer does; the operator is told why there is no print.
    (void)passed(print_online_ticket(device_, session_, purchase));
    show_message(QStringLiteral("出票成功"));
}

void OnlineTicketsWindow::refund_selected_purchase() {
    QTreeWidgetItem* row = selected_row();
    if (!row || !ticket_refund_allowed(row->text(kStateColumn)))
        return;
    OnlineRefundWindow form(session_, purchase_of(*row), this);
    if (form.exec() != QDialog::Accepted)
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree. This happens only after the form
    // is accepted; a cancelled refund keeps the row.
    delete row;
    show_message(QStringLiteral("提交成功，请等待1-3个工作日！"));
}

OnlineRefundWindow::OnlineRefundWindow(StoreSession& session, const OnlinePurchase& purchase, QWidget* parent)
    : QDialog(parent), session_(session), purchase_(purchase), payment_kind_list_(new QComboBox),
      proof_label_(new QLabel(QStringLiteral("支付宝账号"))), proof_field_(new QLineEdit), name_field_(new QLineEdit),
      phone_field_(new QLineEdit), submit_button_(plain_button(QStringLiteral("提交"))) {
    setWindowTitle(QStringLiteral("退款申请"));
    payment_kind_list_->addItems({QStringLiteral("支付宝"), QStringLiteral("微信支付")});
    // Connected after the items are added, so selecting the first item sends no signal here; the
    // label's starting text 支付宝账号 already matches it. Choosing 微信支付 changes the label to 交易订单号 and
    // keeps what was typed.
    connect(payment_kind_list_, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
        proof_label_->setText(kind == QStringLiteral("支付宝") ? QStringLiteral("支付宝账号") : QStringLiteral("交易订单号"));
    });
    connect(submit_button_, &QPushButton::clicked, this, &OnlineRefundWindow::submit_online_refund);
    auto* cancel = plain_button(QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("购买项目：")), new QLabel(purchase.item + QStringLiteral("  ") + purchase.price));
    form->addRow(QStringLiteral("支付方式："), payment_kind_list_);
    form->addRow(proof_label_, proof_field_);
    form->addRow(QStringLiteral("客户姓名："), name_field_);
    form->addRow(QStringLiteral("客户电话："), phone_field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(submit_button_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void OnlineRefundWindow::submit_online_refund() {
    // file_refund repeats this check on the trimmed texts and adds one on the purchase's state.
    const QString refusal = refund_form_refusal(proof_field_->text(), name_field_->text(), phone_field_->text());
    if (refuse_given(proof_field_, refusal))
        return;
    // Prevents a second submission while this one is running. The guard enables the button again,
    // so after a failure the form is still open with its entries and can be sent again.
    submit_button_->setEnabled(false);
    const auto enable = qScopeGuard([this] { submit_button_->setEnabled(true); });
    const RefundRequest request{proof_field_->text().trimmed(), payment_kind_list_->currentText(),
                                name_field_->text().trimmed(), phone_field_->text().trimmed()};
    if (!passed(online_purchases::file_refund(session_, purchase_, request)))
        return;
    accept();
}

void open_online_tickets(StoreSession& session, QWidget* parent) {
    // Refused offline before the window is built, as listing and issuing go to the server. Loading
    // comes before exec(), so the window opens with its list filled or the error already shown.
    if (!offline_guard(session, kOfflineOperationRefused))
        return;
    OnlineTicketsWindow window(session, parent);
    window.load_online_purchases();
    window.exec();
}
