#pragma once
// "团购明细": the store's group-buy codes of a day (or a date range, one platform over a range, one
// code over all days) with the count and amount per platform, and the help video.
#include "core/group_buy_rules.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct StoreSession;

class GroupBuyDetailsWindow : public QDialog {
    Q_OBJECT
public:
    explicit GroupBuyDetailsWindow(StoreSession& session, QWidget* parent = nullptr);

    void show_day();
    void show_range();
    void show_platform();
    void show_code();
    // Asks the server again for what the list shows (the last query), e.g. codes another desk recorded.
    void refresh();

    QDateEdit* day_picker() const { return day_picker_; }
    QDateEdit* to_picker() const { return to_picker_; }
    QComboBox* platform_list() const { return platform_list_; }
    QLineEdit* code_field() const { return code_field_; }
    QTreeWidget* code_list() const { return code_list_; }
    QPushButton* refresh_button() const { return refresh_button_; }
    // Per platform in group_buy_platforms() order: the count label and the amount label.
    const QList<QLabel*>& count_labels() const { return count_labels_; }
    const QList<QLabel*>& amount_labels() const { return amount_labels_; }

private:
    void fill(const GroupBuyFilter& filter);

    StoreSession& session_;
    QDateEdit* day_picker_;
    QDateEdit* to_picker_;
    QComboBox* platform_list_;
    QLineEdit* code_field_;
    QList<QPushButton*> query_buttons_;
    QPushButton* refresh_button_;
    GroupBuyFilter shown_filter_;
    QTreeWidget* code_list_;
    QList<QLabel*> count_labels_;
    QList<QLabel*> amount_labels_;
};

void open_group_buy_details(StoreSession& session, QWidget* parent = nullptr);
