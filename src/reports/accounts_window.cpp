/*
 * Shows the store's accounts in a dialog of three tabs: a day summary, a month report with a
 * chart, and merchant settlements. The constructor builds the pages, connects their signals and
 * then loads today's summary. A query handler clears its list, asks the accounts functions for
 * data and fills the widgets, or shows the failure and stops. Results live only in the widgets, so
 * a delete rebuilds its record from the selected row. The day summary also works offline, while
 * the month and merchant queries must first pass offline_guard.
 */
#include "reports/accounts_window.h"

#include "app/day_chart.h"
#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "app/window_openers.h"
#include "core/date_text.h"
#include "core/day_totals.h"
#include "core/number_text.h"
#include "platform/help_link.h"
#include "reports/accounts_store.h"
#include "sales/manager_password_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The index of the merchant tab. It follows from the order of the addTab calls in the constructor:
// day 0, month 1, merchant 2.
constexpr int kMerchantMode = 2;
const QString kHelpVideoSetting = QStringLiteral("help/accounts_video");

// A count as stored; an empty one (a day line that holds only its date) is "0".
QString count_text(const QString& count) { return count.isEmpty() ? QStringLiteral("0") : count; }

// Starts at today's date. With a format that shows only year and month, the box still holds a full
// date, day included, so the month queries pass it through month_text.
QDateEdit* make_date_box(const QString& format) {
    auto* box = new QDateEdit(QDate::currentDate());
    box->setDisplayFormat(format);
    box->setCalendarPopup(true);
    return box;
}

// Makes a flat table: without root decoration no space is kept for expand arrows. The widget has
// no parent yet and gets one when its page's layout takes it in.
QTreeWidget* make_list(const QStringList& captions) {
    auto* list = new QTreeWidget;
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    return list;
}

// Keeps a handler's button off until the handler ends, on every way out, so a second click never meets
// a half-filled list.
class ButtonOff {
public:
    // Holds a plain pointer, so the button must outlive the guard.
    explicit ButtonOff(QPushButton* button) : button_(button) { button_->setEnabled(false); }
    // Enables the button without regard to its earlier state, so two guards on the same button
    // must not overlap: the inner one would switch it on too early.
    ~ButtonOff() { button_->setEnabled(true); }
    // A copy would enable the button as soon as the first of the two was destroyed.
    ButtonOff(const ButtonOff&) = delete;
    ButtonOff& operator=(const ButtonOff&) = delete;

private:
    QPushButton* button_;
};

// Columns 0 date, 1 amount, 2 ticket number.
// The row keeps the merchant and the method that name the record for its delete.
void add_record_row(QTreeWidget* list, const SettlementRecord& record) {
    auto* row = new QTreeWidgetItem(QStringList{record.date, record.amount, record.ticket});
    row->setData(0, Qt::UserRole, record.merchant);
    row->setData(1, Qt::UserRole, record.method);
    list->addTopLevelItem(row);
}

// The inverse of add_record_row: three texts from the columns, then the merchant from the user
// data of column 0 and the method from that of column 1. Change the two functions together, or a
// delete will name a different record.
SettlementRecord record_of_row(const QTreeWidgetItem* row) {
    return {row->text(0), row->text(1), row->text(2), row->data(0, Qt::UserRole).toString(),
            row->data(1, Qt::UserRole).toString()};
}

QPushButton* make_button(const QString& caption) {
    auto* button = new QPushButton(caption);
    // Push buttons in a QDialog are auto-default, so Enter in a text field such as the ticket box
    // could otherwise click one of them.
    button->setAutoDefault(false);
    return button;
}
} // namespace

AccountsWindow::AccountsWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), mode_selector_(new QTabWidget) {
    setWindowTitle(QStringLiteral("营业账目"));
    // The page builders create the widgets that the connections below use, so they must run first.
    // Adding the first tab already changes the current index; as currentChanged is connected
    // later, mode_changed does not run during the build.
    mode_selector_->addTab(make_day_page(), QStringLiteral("每日账目"));
    mode_selector_->addTab(make_month_page(), QStringLiteral("月度报表"));
    mode_selector_->addTab(make_merchant_page(), QStringLiteral("团购商家"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mode_selector_);
    resize(1000, 640);
    connect(mode_selector_, &QTabWidget::currentChanged, this, &AccountsWindow::mode_changed);
    // A new date reloads the summary at once. The query button serves to read the same date again,
    // which emits no dateChanged.
    connect(day_box_, &QDateEdit::dateChanged, this, &AccountsWindow::show_daily_accounts);
    connect(day_query_button_, &QPushButton::clicked, this, &AccountsWindow::show_daily_accounts_by_query);
    connect(month_query_button_, &QPushButton::clicked, this, &AccountsWindow::show_month_takings);
    connect(help_video_button_, &QPushButton::clicked, this, [] { open_help_link(kHelpVideoSetting); });
    connect(ticket_search_button_, &QPushButton::clicked, this, &AccountsWindow::search_ticket_number);
    connect(delete_record_button_, &QPushButton::clicked, this, &AccountsWindow::delete_selected_record);
    connect(merchant_query_button_, &QPushButton::clicked, this, &AccountsWindow::show_merchant_month);
    connect(load_names_button_, &QPushButton::clicked, this, &AccountsWindow::load_merchant_names);
    connect(settlement_button_, &QPushButton::clicked, this, &AccountsWindow::open_merchant_settlement);
    // The date box got today's date before its signal was connected, so the first summary has to
    // be loaded by this call.
    show_daily_accounts();
}

QWidget* AccountsWindow::make_day_page() {
    day_box_ = make_date_box(QStringLiteral("yyyy年M月d日"));
    day_query_button_ = make_button(QStringLiteral("查询"));
    settlement_button_ = make_button(QStringLiteral("商家结算"));
    summary_list_ = make_list({QStringLiteral("类型"), QStringLiteral("金额"), QStringLiteral("笔数")});
    auto* page = new QWidget;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期：")));
    top->addWidget(day_box_);
    top->addWidget(day_query_button_);
    top->addStretch();
    top->addWidget(settlement_button_);
    // The order of these captions fixes the meaning of each index in day_labels_. fill_day_summary
    // lists its ten texts in the same order, so a caption added or moved here needs the same
    // change there.
    const QStringList captions{"现金金额：", "现金笔数：", "刷卡金额：", "刷卡笔数：", "新增会员：",
                               "体验卡数：", "代金券数：", "团购笔数：", "商品销售：", "底钱："};
    auto* grid = new QGridLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto* value = new QLabel(QStringLiteral("0"));
        value->setMinimumWidth(90);
        // Two caption and value pairs share a grid row. Index 3, for example, goes to row 1 with
        // its caption in column 2 and its value in column 3.
        grid->addWidget(new QLabel(captions[i]), i / 2, (i % 2) * 2);
        grid->addWidget(value, i / 2, (i % 2) * 2 + 1);
        day_labels_ << value;
    }
    // Column 4 holds nothing and takes the spare width, which keeps the pairs together on the
    // left.
    grid->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(summary_list_, 1);
    return page;
}

QWidget* AccountsWindow::make_month_page() {
    month_box_ = make_date_box(QStringLiteral("yyyy年M月"));
    // The boxes are stored in the member order of PaymentKinds: cash, pos, alipay, wechat,
    // group_buy. show_month_takings reads them by index, so the order matters. All start checked,
    // so the first query counts every kind.
    for (const char* kind : {"现金", "刷卡", "支付宝", "微信", "团购"}) {
        auto* box = new QCheckBox(QString::fromUtf8(kind));
        box->setChecked(true);
        include_boxes_ << box;
    }
    month_query_button_ = make_button(QStringLiteral("查询"));
    help_video_button_ = make_button(QStringLiteral("帮助视频"));
    month_day_list_ = make_day_list();
    month_chart_ = new DayChart;
    auto* page = new QWidget;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("月份：")));
    top->addWidget(month_box_);
    for (QCheckBox* box : include_boxes_)
        top->addWidget(box);
    top->addWidget(month_query_button_);
    top->addStretch();
    top->addWidget(help_video_button_);
    auto* body = new QHBoxLayout;
    month_day_list_->setMaximumWidth(200);
    body->addWidget(month_day_list_);
    body->addWidget(month_chart_, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    return page;
}

QWidget* AccountsWindow::make_merchant_page() {
    merchant_box_ = new QComboBox;
    // Editable, so a merchant can be typed without loading the names first; the box starts with no
    // entries.
    merchant_box_->setEditable(true);
    merchant_box_->setMinimumWidth(140);
    load_names_button_ = make_button(QStringLiteral("加载商家"));
    merchant_month_box_ = make_date_box(QStringLiteral("yyyy年M月"));
    merchant_query_button_ = make_button(QStringLiteral("查询"));
    ticket_box_ = new QLineEdit;
    ticket_search_button_ = make_button(QStringLiteral("搜索票据号"));
    // The columns are those add_record_row fills and record_of_row reads back by position.
    result_list_ = make_list({QStringLiteral("日期"), QStringLiteral("金额"), QStringLiteral("票据号")});
    delete_record_button_ = make_button(QStringLiteral("删除记录"));
    merchant_day_list_ = make_day_list();
    merchant_chart_ = new DayChart;
    auto* page = new QWidget;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("商家：")));
    top->addWidget(merchant_box_);
    top->addWidget(load_names_button_);
    top->addWidget(new QLabel(QStringLiteral("月份：")));
    top->addWidget(merchant_month_box_);
    top->addWidget(merchant_query_button_);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("票据号：")));
    top->addWidget(ticket_box_);
    top->addWidget(ticket_search_button_);
    auto* lists = new QVBoxLayout;
    result_list_->setColumnWidth(0, 190); // a date with its time part
    result_list_->setMaximumWidth(400);
    merchant_day_list_->setMaximumWidth(400);
    lists->addWidget(result_list_, 1);
    lists->addWidget(delete_record_button_, 0, Qt::AlignLeft);
    lists->addWidget(merchant_day_list_, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(lists);
    body->addWidget(merchant_chart_, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    return page;
}

// currentChanged arrives after the tab has switched, so a refusal has to switch back. Offline from
// the month tab, index 2 is refused and setCurrentIndex(1) calls this handler again with 1, which
// passes and leaves shown_mode_ at 1. The nested call cannot loop as long as shown_mode_ is never
// the merchant tab while offline_guard refuses it.
void AccountsWindow::mode_changed(int index) {
    if (index == kMerchantMode && !offline_guard(session_, kOfflineFeatureRefused)) {
        mode_selector_->setCurrentIndex(shown_mode_);
        return;
    }
    shown_mode_ = index;
}

// Serves the date change and the first load, where no button was clicked and none needs to be held
// off.
void AccountsWindow::show_daily_accounts() { load_day_summary(); }

void AccountsWindow::open_merchant_settlement() {
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return;
    open_merchant_settlement_window(session_, this);
}

// The same load as a date change, but with the query button held off until it ends.
void AccountsWindow::show_daily_accounts_by_query() {
    const ButtonOff off(day_query_button_);
    load_day_summary();
}

// A failure leaves the list empty and the labels as they were.
void AccountsWindow::load_day_summary() {
    // fill_day_summary only appends, so without this each load would add another six rows below
    // the old ones.
    summary_list_->clear();
    const auto accounts = accounts::of_day(session_, day_box_->date());
    if (!accounts) {
        show_failure(accounts.error());
        return;
    }
    fill_day_summary(*accounts);
}

void AccountsWindow::fill_day_summary(const DayAccounts& a) {
    // Ten texts in the order of the captions in make_day_page. The loop below runs over this list
    // and indexes day_labels_ with it, so it must not grow longer than the captions.
    const QStringList labels{one_decimal_text(a.cash_amount), count_text(a.cash_count),
                             one_decimal_text(a.pos_amount),  count_text(a.pos_count),
                             count_text(a.new_members),       count_text(a.trial_cards),
                             count_text(a.voucher_count),     count_text(a.group_buy_count),
                             one_decimal_text(a.goods_sales), one_decimal_text(a.float_money)};
    for (qsizetype i = 0; i < labels.size(); ++i)
        day_labels_[i]->setText(labels[i]);
    // Each row is name, amount, count. DayAccounts declares some of these pairs with the count
    // first, so check the order when adding one. The loop below formats the amount with one
    // decimal and turns an empty count into "0".
    const QList<QStringList> rows{{QStringLiteral("会员消费"), a.member_amount, a.member_count},
                                  {QStringLiteral("非会员消费"), a.non_member_amount, a.non_member_count},
                                  {QStringLiteral("代金券"), a.voucher_amount, a.voucher_count},
                                  {QStringLiteral("团购"), a.group_buy_amount, a.group_buy_count},
                                  {QStringLiteral("支付宝支付"), a.alipay_amount, a.alipay_count},
                                  {QStringLiteral("微信支付"), a.wechat_amount, a.wechat_count}};
    for (const QStringList& row : rows)
        summary_list_->addTopLevelItem(
            new QTreeWidgetItem(QStringList{row[0], one_decimal_text(row[1]), count_text(row[2])}));
}

void AccountsWindow::show_month_takings() {
    const ButtonOff off(month_query_button_);
    // Cleared before the offline check, so a refused or failed query leaves no rows of an earlier
    // month in the list.
    month_day_list_->clear();
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return;
    // Positional: box i fills member i of PaymentKinds, in the order make_month_page created the
    // boxes.
    const PaymentKinds kinds{include_boxes_[0]->isChecked(), include_boxes_[1]->isChecked(),
                             include_boxes_[2]->isChecked(), include_boxes_[3]->isChecked(),
                             include_boxes_[4]->isChecked()};
    const QDate month = month_box_->date();
    const auto days = accounts::month_takings(session_, month, kinds);
    if (!days) {
        show_failure(days.error());
        return;
    }
    // Each entry is already the total of a whole day line, so SameDay::first is passed; adding up
    // two lines of one date would count that day twice.
    show_month_days(month_day_list_, month_chart_, month_day_amounts(month_text(month), *days, SameDay::first));
}

void AccountsWindow::search_ticket_number() {
    const ButtonOff off(ticket_search_button_);
    result_list_->clear();
    // True means the box was empty and the search ends here. The list is already cleared by then,
    // so it is empty after a refused search too.
    if (refuse_empty(ticket_box_, QStringLiteral("请输入要搜索的票据号！")))
        return;
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return;
    // The text goes to the query as typed, without trimming.
    const auto records = accounts::ticket_records(session_, ticket_box_->text());
    if (!records) {
        show_failure(records.error());
        return;
    }
    for (const SettlementRecord& record : *records)
        add_record_row(result_list_, record);
}

void AccountsWindow::delete_selected_record() {
    // The selection is checked before the password gate, so nobody is asked for a password when
    // there is nothing to delete.
    QTreeWidgetItem* row = result_list_->currentItem();
    if (!row) {
        show_message(QStringLiteral("请选择要删除的记录！"));
        return;
    }
    // Must come before the delete, because the server carries it out only with the manager
    // approval.
    if (!admin_gate_passed(session_, this))
        return;
    // On failure the row stays, still matching a record that was not reported as deleted. Offline,
    // the refusal also comes from this call, as the handler has no offline check of its own.
    if (!passed(accounts::delete_settlement_record(session_, record_of_row(row))))
        return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so the list needs no reload.
    delete row;
    show_message(QStringLiteral("删除成功！"));
}

void AccountsWindow::show_merchant_month() {
    const ButtonOff off(merchant_query_button_);
    merchant_day_list_->clear();
    const QString merchant = merchant_box_->currentText();
    if (refuse_when(merchant.isEmpty(), merchant_box_, QStringLiteral("请选择具体商家查看！")))
        return;
    // This list is shared with the ticket search. It is cleared only once a merchant is given, so
    // a click with an empty name keeps the earlier search results.
    result_list_->clear();
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return;
    const QDate month = merchant_month_box_->date();
    const auto records = accounts::merchant_month_records(session_, month, merchant);
    if (!records) {
        show_failure(records.error());
        return;
    }
    QList<DatedAmount> amounts;
    // One pass feeds both views: every settlement gets its own row in the result list, and its
    // date and amount go into the day figures.
    for (const SettlementRecord& record : *records) {
        add_record_row(result_list_, record);
        amounts << DatedAmount{record.date, record.amount};
    }
    // A merchant can have several settlements on one day, so SameDay::summed is passed: 50 and 30
    // on the same date count as 80.
    show_month_days(merchant_day_list_, merchant_chart_, month_day_amounts(month_text(month), amounts, SameDay::summed));
}

// Adds each name the box does not hold yet (exact, case-sensitive); the box is never emptied.
void AccountsWindow::load_merchant_names() {
    if (!offline_guard(session_, kOfflineFeatureRefused))
        return;
    const ButtonOff off(load_names_button_);
    // Brings the merchant tab to the front. If another tab was shown, this runs mode_changed,
    // which checks offline_guard again.
    mode_selector_->setCurrentIndex(kMerchantMode);
    const auto names = accounts::merchant_names(session_);
    if (!names) {
        show_failure(names.error());
        return;
    }
    // Each added name is found by the next checks, so a name repeated in the reply is added once.
    // Names that differ only in case, such as "ABC" and "abc", are both kept.
    for (const QString& name : *names)
        if (merchant_box_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            merchant_box_->addItem(name);
}
