#pragma once
// The member management window "会员管理": the card list with its search and period choice and the
// group that moves a lost card to a new number, and the maintenance list of valid cards with
// balances, sorted by expiry or balance.
#include "sales/member_list_store.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class MemberManagementWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemberManagementWindow(StoreSession& session, QWidget* parent = nullptr);

    // The card list: every card of the chosen period, or (a search text) the cards it finds.
    void query_cards();
    // The maintenance list: every valid card, or the cards the text finds; then sorted.
    void query_maintenance();
    // The pop-up menu's "会员维护": the maintenance tab searched for the card of the row.
    void maintain_card(const QString& card_number);
    // A maintenance row chosen: its card, the time, the maintainer and the stored notes with a new
    // entry's head behind them.
    void choose_maintained_card(const QString& card_number);
    // Saves the follow-up notes of the chosen card.
    void save_follow_up();
    // The "补卡挂失" group's confirm: the typed old card moved to the typed new number, the fee booked.
    void replace_card();

    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* card_list() const { return card_list_; }
    QLineEdit* search_box() const { return search_box_; }
    QRadioButton* valid_button() const { return valid_button_; }
    QRadioButton* expired_button() const { return expired_button_; }
    QPushButton* query_button() const { return query_button_; }
    QLabel* row_count_label() const { return row_count_label_; }
    QMenu* card_menu() const { return card_menu_; }
    QTreeWidget* maintenance_list() const { return maintenance_list_; }
    QLineEdit* maintenance_search_box() const { return maintenance_search_box_; }
    QRadioButton* expiry_sort_button() const { return expiry_sort_button_; }
    QRadioButton* balance_sort_button() const { return balance_sort_button_; }
    QPushButton* maintenance_query_button() const { return maintenance_query_button_; }
    QLineEdit* maintenance_time_field() const { return maintenance_time_field_; }
    QLineEdit* maintenance_staff_field() const { return maintenance_staff_field_; }
    QTextEdit* follow_up_box() const { return follow_up_box_; }
    QLabel* selected_card_label() const { return selected_card_label_; }
    QPushButton* follow_up_button() const { return follow_up_button_; }
    QLineEdit* old_card_field() const { return old_card_field_; }
    QLineEdit* new_card_field() const { return new_card_field_; }
    QLineEdit* fee_field() const { return fee_field_; }
    QLineEdit* replacement_password_field() const { return replacement_password_field_; }
    QPushButton* replacement_button() const { return replacement_button_; }
    // Opens the member export window.
    QPushButton* export_button() const { return export_button_; }

signals:
    // A card row double-clicked: its card to be checked out.
    void checkout_requested(const QString& card_number);

private:
    QWidget* card_tab();
    QWidget* replacement_group();
    QWidget* maintenance_tab();
    void card_double_clicked(QTreeWidgetItem* row);
    CardPeriod chosen_period() const;

    StoreSession& session_;
    QTabWidget* tabs_;
    QTreeWidget* card_list_;
    QLineEdit* search_box_;
    QRadioButton* valid_button_;
    QRadioButton* expired_button_;
    QPushButton* query_button_;
    QLabel* row_count_label_;
    QMenu* card_menu_;
    QTreeWidget* maintenance_list_;
    QLineEdit* maintenance_search_box_;
    QRadioButton* expiry_sort_button_;
    QRadioButton* balance_sort_button_;
    QPushButton* maintenance_query_button_;
    QLabel* selected_card_label_;
    QLineEdit* maintenance_time_field_;
    QLineEdit* maintenance_staff_field_;
    QTextEdit* follow_up_box_;
    QPushButton* follow_up_button_;
    QLineEdit* old_card_field_;
    QLineEdit* new_card_field_;
    QLineEdit* fee_field_;
    QLineEdit* replacement_password_field_;
    QPushButton* replacement_button_;
    QPushButton* export_button_;
};
