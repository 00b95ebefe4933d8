#pragma once
// The member record edit window: the card's personal data, balance, points, dates and included items,
// saved under the manager password with the values before and after logged.
#include "members/member_edit_store.h"

#include <QDialog>

class DateField;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

inline const QString kMemberEditedMessage = QStringLiteral("客户资料修改成功！");

class MemberEditWindow : public QDialog {
    Q_OBJECT
public:
    MemberEditWindow(StoreSession& session, const QString& card_number, const MemberRecord& record,
                     QWidget* parent = nullptr);

    // The checks in order, the manager password, the save; closes as accepted once it was made.
    void save();
    // One more (empty) row in the item list.
    void add_item_row();
    // "修改前…" (prefix "修改前") or "修改后…" (prefix "修改后") of what the window shows now.
    QString shown_text(const QString& prefix) const;

    QLabel* card_number_label() const { return card_number_label_; }
    QLabel* card_name_label() const { return card_name_label_; }
    QLineEdit* name_field() const { return name_field_; }
    QLineEdit* mobile_field() const { return mobile_field_; }
    QLineEdit* balance_field() const { return balance_field_; }
    QLineEdit* points_field() const { return points_field_; }
    QLineEdit* issue_date_field() const { return issue_date_field_; }
    DateField* birthday_box() const { return birthday_box_; }
    DateField* expiry_box() const { return expiry_box_; }
    QTableWidget* item_list() const { return item_list_; }
    QLineEdit* password_field() const { return password_field_; }
    QPushButton* save_button() const { return save_button_; }
    const QString& before_text() const { return before_text_; }

private:
    MemberRecord shown_record() const;

    StoreSession& session_;
    const MemberRecord filled_;
    QLabel* card_number_label_;
    QLabel* card_name_label_;
    QLineEdit* name_field_;
    QLineEdit* mobile_field_;
    QLineEdit* balance_field_;
    QLineEdit* points_field_;
    QLineEdit* issue_date_field_;
    DateField* birthday_box_;
    DateField* expiry_box_;
    QTableWidget* item_list_;
    QLineEdit* password_field_;
    QPushButton* save_button_;
    QString before_text_;
};

// The window of a card number when the store has the card, otherwise the not-found message; true when
// the record was saved (the opener then closes too).
bool open_member_edit_for_card(StoreSession& session, const QString& card_number, QWidget* parent = nullptr);
// Asks for the card number ("卡号"), then opens its window.
void open_member_edit(StoreSession& session, QWidget* parent = nullptr);
