#include "members/member_management_window.h"

#include "members/card_replacement_store.h"
#include "members/member_export_window.h"
#include "members/member_follow_up_store.h"

#include "app/field_checks.h"
#include "app/messages.h"
#include "app/offline_guard.h"
#include "app/repaint_pacer.h"
#include "app/report_list_sort.h"
#include "core/date_text.h"
#include "sales/manager_password_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QStringList kCardColumns{"会员卡号", "会员姓名", "手机号码", "卡类型", "到期日期", "卡状态"};
constexpr int kBalanceColumn = 6;

QTreeWidget* new_list(const QStringList& columns) {
    auto* list = new QTreeWidget;
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

QLineEdit* new_search_box() {
    auto* box = new QLineEdit;
    box->setPlaceholderText(kMemberSearchPlaceholder);
    return box;
}

// The text of a search box; the placeholder typed in counts as none.
QString search_text(const QLineEdit* box) {
    const QString text = box->text();
    return text == kMemberSearchPlaceholder ? QString() : text;
}

void append_rows(QTreeWidget* list, const MemberRows& rows) {
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows)
        items << new QTreeWidgetItem(row);
    list->addTopLevelItems(items);
}

// Re-enables the button at every exit of an operation.
struct ButtonDisabled {
    explicit ButtonDisabled(QPushButton* button) : button(button) { button->setEnabled(false); }
    ~ButtonDisabled() { button->setEnabled(true); }
    QPushButton* button;
};
} // namespace

MemberManagementWindow::MemberManagementWindow(StoreSession& session, QWidget* parent)
    : QDialog(parent), session_(session), tabs_(new QTabWidget), card_list_(new_list(kCardColumns)),
      search_box_(new_search_box()), valid_button_(new QRadioButton(QStringLiteral("期限内会员卡"))),
      expired_button_(new QRadioButton(QStringLiteral("到期会员卡"))), query_button_(new QPushButton(QStringLiteral("查询"))),
      row_count_label_(new QLabel(QStringLiteral("0"))), card_menu_(new QMenu(QStringLiteral("会员管理菜单"), this)),
      maintenance_list_(new_list(kCardColumns + QStringList{QStringLiteral("余额")})),
      maintenance_search_box_(new_search_box()), expiry_sort_button_(new QRadioButton(QStringLiteral("按照到期时间排序"))),
      balance_sort_button_(new QRadioButton(QStringLiteral("按照余额排序"))),
      maintenance_query_button_(new QPushButton(QStringLiteral("查询"))), selected_card_label_(new QLabel),
      maintenance_time_field_(new QLineEdit), maintenance_staff_field_(new QLineEdit), follow_up_box_(new QTextEdit),
      follow_up_button_(new QPushButton(QStringLiteral("保存跟进"))), old_card_field_(new QLineEdit),
      new_card_field_(new QLineEdit), fee_field_(new QLineEdit), replacement_password_field_(new QLineEdit),
      replacement_button_(new QPushButton(QStringLiteral("确定补卡"))),
      export_button_(new QPushButton(QStringLiteral("导出会员"))) {
    setWindowTitle(QStringLiteral("会员管理"));
    tabs_->addTab(card_tab(), QStringLiteral("会员管理"));
    tabs_->addTab(maintenance_tab(), QStringLiteral("会员维护"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(900, 600);
}

QWidget* MemberManagementWindow::card_tab() {
    auto* conditions = new QGroupBox(QStringLiteral("查找条件"));
    auto* condition_layout = new QHBoxLayout(conditions);
    condition_layout->addWidget(valid_button_);
    condition_layout->addWidget(expired_button_);
    valid_button_->setChecked(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(search_box_, 1);
    bar->addWidget(conditions);
    bar->addWidget(query_button_);
    bar->addWidget(new QLabel(QStringLiteral("数量")));
    bar->addWidget(row_count_label_);
    bar->addWidget(export_button_);
    query_button_->setAutoDefault(false);
    export_button_->setAutoDefault(false);
    connect(export_button_, &QPushButton::clicked, this, [this] { MemberExportWindow(session_, this).exec(); });
    connect(query_button_, &QPushButton::clicked, this, &MemberManagementWindow::query_cards);
    connect(search_box_, &QLineEdit::returnPressed, this, [this] {
        tabs_->setFocus();
        query_cards();
    });
    connect(card_list_, &QTreeWidget::itemDoubleClicked, this, &MemberManagementWindow::card_double_clicked);
    card_menu_->addAction(QStringLiteral("会员维护"), this, [this] {
        if (QTreeWidgetItem* row = card_list_->currentItem())
            maintain_card(row->text(0));
    });
    card_menu_->addAction(QStringLiteral("补卡挂失"), this, [this] {
        if (QTreeWidgetItem* row = card_list_->currentItem()) {
            old_card_field_->setText(row->text(0));
            new_card_field_->setFocus();
        }
    });
    card_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(card_list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (card_list_->itemAt(at))
            card_menu_->popup(card_list_->viewport()->mapToGlobal(at));
    });
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(bar);
    layout->addWidget(card_list_, 1);
    layout->addWidget(new QLabel(QStringLiteral("双击可跳转会员结算，右键单击可补卡、维护会员")));
    layout->addWidget(replacement_group());
    return tab;
}

QWidget* MemberManagementWindow::replacement_group() {
    auto* group = new QGroupBox(QStringLiteral("补卡挂失"));
    auto* row = new QHBoxLayout(group);
    const std::pair<QString, QLineEdit*> fields[]{{QStringLiteral("原卡号"), old_card_field_},
                                                  {QStringLiteral("新卡号"), new_card_field_},
                                                  {QStringLiteral("补卡费"), fee_field_},
                                                  {QStringLiteral("管理密码"), replacement_password_field_}};
    for (const auto& [label, field] : fields) {
        row->addWidget(new QLabel(label));
        row->addWidget(field, 1);
    }
    row->addWidget(replacement_button_);
    replacement_password_field_->setEchoMode(QLineEdit::Password);
    replacement_button_->setAutoDefault(false);
    connect(replacement_button_, &QPushButton::clicked, this, &MemberManagementWindow::replace_card);
    return group;
}

QWidget* MemberManagementWindow::maintenance_tab() {
    auto* sort = new QHBoxLayout;
    sort->addWidget(expiry_sort_button_);
    sort->addWidget(balance_sort_button_);
    expiry_sort_button_->setChecked(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(maintenance_search_box_, 1);
    bar->addLayout(sort);
    bar->addWidget(maintenance_query_button_);
    maintenance_query_button_->setAutoDefault(false);
    connect(maintenance_query_button_, &QPushButton::clicked, this, &MemberManagementWindow::query_maintenance);
    auto* fields = new QGroupBox(QStringLiteral("会员维护"));
    connect(maintenance_search_box_, &QLineEdit::returnPressed, this, [this, fields] {
        fields->setFocus();
        query_maintenance();
    });
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("会员卡号"), selected_card_label_);
    form->addRow(QStringLiteral("维护时间"), maintenance_time_field_);
    form->addRow(QStringLiteral("维护人员"), maintenance_staff_field_);
    form->addRow(QStringLiteral("维护跟进"), follow_up_box_);
    form->addRow(QString(), follow_up_button_);
    follow_up_box_->setFixedHeight(80);
    follow_up_button_->setAutoDefault(false);
    connect(follow_up_button_, &QPushButton::clicked, this, &MemberManagementWindow::save_follow_up);
    connect(maintenance_list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row) { choose_maintained_card(row->text(0)); });
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(bar);
    layout->addWidget(maintenance_list_, 1);
    layout->addWidget(fields);
    return tab;
}

CardPeriod MemberManagementWindow::chosen_period() const {
    if (valid_button_->isChecked())
        return CardPeriod::valid;
    return expired_button_->isChecked() ? CardPeriod::expired : CardPeriod::none;
}

void MemberManagementWindow::query_cards() {
    ButtonDisabled busy(query_button_);
    tabs_->setCurrentIndex(0);
    card_list_->clear();
    const QString text = search_text(search_box_);
    Result<void> done;
    if (text.isEmpty()) {
        const QDate today = QDate::currentDate();
        const CardPeriod period = chosen_period();
        RepaintPacer pacer;
        done = member_lists::list(session_, MemberList::cards, [&](const MemberRows& page) {
            MemberRows shown;
            for (const QStringList& row : page)
                if (member_lists::card_in_period(row[kExpiryCell], today, period))
                    shown << row;
            append_rows(card_list_, shown);
            pacer.page_added();
        });
    } else {
        const auto found = member_lists::search(session_, text);
        if (found)
            append_rows(card_list_, *found);
        done = found ? Result<void>{} : Result<void>(std::unexpected(found.error()));
    }
    if (!done)
        show_failure(done.error());
    row_count_label_->setText(QString::number(card_list_->topLevelItemCount()));
}

void MemberManagementWindow::query_maintenance() {
    if (!offline_guard(session_, kOfflineOperationRefused))
        return;
    ButtonDisabled busy(maintenance_query_button_);
    maintenance_list_->clear();
    const QString text = search_text(maintenance_search_box_);
    Result<void> done;
    if (text.isEmpty()) {
        const QDate today = QDate::currentDate();
        RepaintPacer pacer;
        done = member_lists::list(session_, MemberList::maintenance, [&](const MemberRows& page) {
            MemberRows shown;
            for (const QStringList& row : page)
                if (member_lists::card_in_period(row[kExpiryCell], today, CardPeriod::valid))
                    shown << row;
            append_rows(maintenance_list_, shown);
            pacer.page_added();
        });
    } else {
        const auto found = member_lists::search_maintenance(session_, text);
        if (found)
            append_rows(maintenance_list_, *found);
        done = found ? Result<void>{} : Result<void>(std::unexpected(found.error()));
    }
    if (!done)
        show_failure(done.error());
    if (maintenance_list_->topLevelItemCount() > 0) {
        if (expiry_sort_button_->isChecked())
            report_list_sort(*maintenance_list_, kExpiryCell, true, false, sort_type::date_time);
        else
            report_list_sort(*maintenance_list_, kBalanceColumn, true, false, sort_type::decimal);
    }
    selected_card_label_->clear();
    maintenance_time_field_->setText(time_text());
    maintenance_staff_field_->setText(session_.operator_name);
    follow_up_box_->clear();
}

void MemberManagementWindow::maintain_card(const QString& card_number) {
    tabs_->setCurrentIndex(1);
    maintenance_search_box_->setText(card_number);
    query_maintenance();
}

void MemberManagementWindow::choose_maintained_card(const QString& card_number) {
    selected_card_label_->setText(card_number);
    const QString now = time_text();
    maintenance_time_field_->setText(now);
    maintenance_staff_field_->setText(session_.operator_name);
    follow_up_box_->clear();
    if (session_.offline)
        return;
    const auto stored = member_follow_ups::load(session_, card_number);
    if (!stored) {
        show_failure(stored.error());
        return;
    }
    follow_up_box_->setPlainText(*stored + now + session_.operator_name + QStringLiteral(":\n"));
    follow_up_box_->moveCursor(QTextCursor::End);
    follow_up_box_->setFocus();
}

void MemberManagementWindow::save_follow_up() {
    const QString card_number = selected_card_label_->text();
    if (card_number.isEmpty()) {
        show_message(QStringLiteral("没有选中维护会员信息！"));
        return;
    }
    ButtonDisabled busy(follow_up_button_);
    const auto saved = member_follow_ups::save(session_, card_number, follow_up_box_->toPlainText());
    if (!saved) {
        show_failure(saved.error());
        return;
    }
    show_message(kFollowUpSavedMessage);
}

void MemberManagementWindow::replace_card() {
    if (refuse_empty(old_card_field_, QStringLiteral("补卡原卡号不能为空！"))
        || refuse_empty(new_card_field_, QStringLiteral("补卡新会员卡号不能为空！")))
        return;
    const auto fee = card_replacements::fee(fee_field_->text());
    if (!fee) {
        show_failure(fee.error());
        fee_field_->setFocus();
        return;
    }
    if (refuse_empty(replacement_password_field_, QStringLiteral("请输入管理员密码！")))
        return;
    ButtonDisabled busy(replacement_button_);
    if (!manager_password_accepted(session_, replacement_password_field_->text()))
        return;
    const auto replaced =
        card_replacements::replace_lost(session_, {old_card_field_->text().trimmed(), new_card_field_->text().trimmed(), *fee});
    if (!replaced) {
        show_failure(replaced.error());
        return;
    }
    show_message(kCardReplacedMessage);
    for (QLineEdit* field : {old_card_field_, new_card_field_, fee_field_, replacement_password_field_})
        field->clear();
}

void MemberManagementWindow::card_double_clicked(QTreeWidgetItem* row) {
    if (row->text(0).isEmpty()) {
        show_message(QStringLiteral("卡号不能为空！"));
        return;
    }
    emit checkout_requested(row->text(0));
}
