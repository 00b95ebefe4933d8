/*
 * Asks for a card number, loads that member and lets the operator change the record in a modal
 * dialog under the manager password. The constructor fills the widgets from the loaded record and
 * then takes the "before" text from them. Saving checks the input, then the password, and hands
 * the store the loaded record, the shown record and both texts. The dialog closes as accepted only
 * after a successful save; a refusal or failure leaves it open for another try.
 */
#include "members/member_edit_window.h"

#include "app/date_field.h"
#include "app/field_checks.h"
#include "app/messages.h"
#include "core/included_items.h"
#include "members/card_renewal_store.h"
#include "sales/staff_store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// QTableWidget returns null for a cell that was never given an item; such a cell reads as empty
// text.
QString cell_text(const QTableWidget* list, int row, int column) {
    const QTableWidgetItem* item = list->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

// filled_ takes the record as it was loaded, before the operator can change a field. save() later
// passes it on as the old values the card must still hold.
MemberEditWindow::MemberEditWindow(StoreSession& session, const QString& card_number, const MemberRecord& record,
                                   QWidget* parent)
    : QDialog(parent), session_(session), filled_(record), card_number_label_(new QLabel(card_number)),
      card_name_label_(new QLabel(record.card_name)), name_field_(new QLineEdit(record.name)),
      mobile_field_(new QLineEdit(record.mobile)), balance_field_(new QLineEdit(record.balance)),
      points_field_(new QLineEdit(record.points)), issue_date_field_(new QLineEdit(record.issue_date)),
      birthday_box_(new DateField(record.birthday)), expiry_box_(new DateField(record.expiry)),
      item_list_(new QTableWidget(0, 2)), password_field_(new QLineEdit),
      save_button_(new QPushButton(QStringLiteral("保存"))) {
    setWindowTitle(QStringLiteral("会员修改"));
    password_field_->setEchoMode(QLineEdit::Password);
    item_list_->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("次数")});
    item_list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    item_list_->verticalHeader()->hide();
    // With all triggers on, a single click opens a cell for editing, as the hint beside the add
    // button says.
    item_list_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (const IncludedItem& item : parse_included_items(record.items)) {
        // The row has to be added first: add_item_row creates both cells, and without them item()
        // would return null here. The new row is the last one, hence rowCount() - 1.
        add_item_row();
        item_list_->item(item_list_->rowCount() - 1, 0)->setText(item.name);
        item_list_->item(item_list_->rowCount() - 1, 1)->setText(item.count);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡号"), card_number_label_);
    form->addRow(QStringLiteral("卡名称"), card_name_label_);
    form->addRow(QStringLiteral("客户姓名"), name_field_);
    form->addRow(QStringLiteral("客户手机号"), mobile_field_);
    form->addRow(QStringLiteral("客户生日"), birthday_box_);
    form->addRow(QStringLiteral("卡片余额"), balance_field_);
    form->addRow(QStringLiteral("积分"), points_field_);
    form->addRow(QStringLiteral("办理日期"), issue_date_field_);
    form->addRow(QStringLiteral("到期日期"), expiry_box_);
    auto* add_button = new QPushButton(QStringLiteral("添加项目"));
    auto* item_row = new QHBoxLayout;
    item_row->addWidget(new QLabel(QStringLiteral("单击项目可修改")));
    item_row->addStretch();
    item_row->addWidget(add_button);
    auto* password_form = new QFormLayout;
    password_form->addRow(QStringLiteral("管理密码"), password_field_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(item_row);
    layout->addWidget(item_list_);
    layout->addLayout(password_form);
    layout->addWidget(save_button_);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text field
    // could add a row or start a save.
    for (QPushButton* button : {add_button, save_button_})
        button->setAutoDefault(false);
    connect(add_button, &QPushButton::clicked, this, &MemberEditWindow::add_item_row);
    connect(save_button_, &QPushButton::clicked, this, &MemberEditWindow::save);
    // This must stay after the fields and item rows are filled, because the text is read from the
    // widgets. Both log texts thus come from the same formatting and differ only where the
    // operator changed something, apart from the prefix.
    before_text_ = shown_text(QStringLiteral("修改前"));
}

void MemberEditWindow::add_item_row() {
    const int row = item_list_->rowCount();
    item_list_->insertRow(row);
    item_list_->setItem(row, 0, new QTableWidgetItem);
    item_list_->setItem(row, 1, new QTableWidgetItem);
}

// Trimming serves only the emptiness test. A row with nothing but spaces in both cells is left
// out, while a name typed with spaces around it keeps them.
MemberRecord MemberEditWindow::shown_record() const {
    QList<IncludedItem> items;
    // A row added and left empty is no item.
    for (int row = 0; row < item_list_->rowCount(); ++row)
        if (!cell_text(item_list_, row, 0).trimmed().isEmpty() || !cell_text(item_list_, row, 1).trimmed().isEmpty())
            items.append({cell_text(item_list_, row, 0), cell_text(item_list_, row, 1)});
    // The values follow the member order of MemberRecord. A date box that yields no date gives an
    // empty string; save() runs its date checks before it takes the record from here.
    return {card_name_label_->text(),     name_field_->text(),        mobile_field_->text(),
            birthday_box_->date_text().value_or(QString()), balance_field_->text(), points_field_->text(),
            issue_date_field_->text(), expiry_box_->date_text().value_or(QString()), included_items_text(items)};
}

// The prefix is repeated before each label, so a balance of 100 and 5 points read "修改前余额:100
// 修改前积分:5" within the line.
QString MemberEditWindow::shown_text(const QString& prefix) const {
    const MemberRecord shown = shown_record();
    const QList<QPair<QString, QString>> parts{{QStringLiteral("客户姓名:"), shown.name},
                                               {QStringLiteral("客户手机号:"), shown.mobile},
                                               {QStringLiteral("客户生日:"), shown.birthday},
                                               {QStringLiteral("余额:"), shown.balance},
                                               {QStringLiteral("积分:"), shown.points},
                                               {QStringLiteral("办理日期:"), shown.issue_date},
                                               {QStringLiteral("到期日期:"), shown.expiry},
                                               {QStringLiteral("包含项目:"), shown.items}};
    QStringList texts;
    for (const auto& [label, value] : parts)
        texts << prefix + label + value;
    return texts.join(QLatin1Char(' '));
}

// Returns true when a value was refused, so the caller must stop. It also changes the form: an
// empty points field is set to 0 before the checks.
bool MemberEditWindow::refuse_numbers() {
    // No points are 0 points: an empty text is no number the card could hold.
    if (points_field_->text().isEmpty())
        points_field_->setText(QStringLiteral("0"));
    const QString balance = balance_field_->text();
    // An empty balance is let through, and only a filled one has to meet the money rule.
    if (!balance.isEmpty() && refuse_by_rule(balance_field_, QStringLiteral("余额"), number_rule(balance, kMoneyRule)))
        return true;
    // The || stops at the first refusal, so the operator gets one message at a time. The items are
    // checked as the text that would be saved, without the empty rows.
    return refuse_by_rule(points_field_, QStringLiteral("积分"), number_rule(points_field_->text(), kPointsRule))
        || refuse_by_rule(item_list_, QStringLiteral("包含项目"), included_items_rule(shown_record().items));
}

void MemberEditWindow::save() {
    // The order of this list is the order in which empty fields are reported; the password comes
    // last.
    const QList<QPair<QLineEdit*, QString>> required{
        {name_field_, QStringLiteral("客户姓名不可修改为空！")},
        {mobile_field_, QStringLiteral("客户姓名联系方式不能为空！")},
        {issue_date_field_, QStringLiteral("办理日期不可修改为空！")},
        {password_field_, QStringLiteral("请输入管理密码！")}};
    for (const auto& [field, message] : required)
        if (refuse_empty(field, message))
            return;
    if (refuse_bad_date(birthday_box_, QStringLiteral("客户生日")) || refuse_bad_date(expiry_box_, QStringLiteral("到期日期"))
        || refuse_numbers())
        return;
    // The button stays off from the password check until the save has returned, and it is switched
    // on again whatever the outcome.
    save_button_->setEnabled(false);
    const auto accepted = staff::check_manager_post(session_, password_field_->text());
    // Without an accepted password nothing is saved, and the password check's error takes the
    // place of the save's result. One failure branch below then serves both cases.
    const auto saved = accepted ? member_edits::save(session_, card_number_label_->text(), filled_, shown_record(),
                                                     before_text_, shown_text(QStringLiteral("修改后")))
                                : Result<void>(std::unexpected(accepted.error()));
    save_button_->setEnabled(true);
    if (!saved) {
        show_failure(saved.error());
        return;
    }
    show_message(kMemberEditedMessage);
    accept();
}

bool open_member_edit_for_card(StoreSession& session, const QString& card_number, QWidget* parent) {
    const auto record = member_edits::load(session, card_number);
    // Two cases end here: the load failed, or it succeeded but found no such card. The first shows
    // its own error, the second the card-gone message.
    if (!record || !*record) {
        show_failure(record ? Failure{kCardGoneMessage} : record.error());
        return false;
    }
    // True means the edit was saved, since accept() is reached only at the end of a successful
    // save; closing the dialog gives false.
    return MemberEditWindow(session, card_number, **record, parent).exec() == QDialog::Accepted;
}

void open_member_edit(StoreSession& session, QWidget* parent) {
    bool entered = false;
    const QString card_number =
        QInputDialog::getText(parent, QStringLiteral("会员修改"), QStringLiteral("卡号"), QLineEdit::Normal, {}, &entered);
    // Cancelling the prompt and confirming it with no number both end quietly, without a lookup.
    if (entered && !card_number.isEmpty())
        (void)open_member_edit_for_card(session, card_number, parent);
}
