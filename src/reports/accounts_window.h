#pragma once
// The takings and accounts window. Its mode selector has three pages: 0 the day summary of 账目数据
// (online and offline), 1 the month takings by day with their chart, 2 a group-buy merchant's month
// with its chart, together with the search by ticket number. Pages 1 and 2 need the server.
#include <QDialog>

class DayChart;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
struct DayAccounts;
struct StoreSession;

class AccountsWindow : public QDialog {
    Q_OBJECT
public:
    explicit AccountsWindow(StoreSession& session, QWidget* parent = nullptr);

    // The day summary; runs when the window opens and when the day changes.
    void show_daily_accounts();
    // The same from the query button, which stays off while it runs.
    void show_daily_accounts_by_query();
    void show_month_takings();
    void search_ticket_number();
    // The selected record of the list deleted under the manager password.
    void delete_selected_record();
    void show_merchant_month();
    void load_merchant_names();
    // 商家结算: the merchant settlement window, online only.
    void open_merchant_settlement();

    QTabWidget* mode_selector() const { return mode_selector_; }
    // Day summary
    QDateEdit* day_box() const { return day_box_; }
    QPushButton* day_query_button() const { return day_query_button_; }
    // In fill order: cash amount, cash count, POS amount, POS count, new members, trial cards, voucher
    // count, group-buy count, goods sales, float.
    const QList<QLabel*>& day_labels() const { return day_labels_; }
    QTreeWidget* summary_list() const { return summary_list_; }
    // Month report
    QDateEdit* month_box() const { return month_box_; }
    // Cash, bank card, Alipay, WeChat, group-buy.
    const QList<QCheckBox*>& include_boxes() const { return include_boxes_; }
    QPushButton* month_query_button() const { return month_query_button_; }
    QPushButton* help_video_button() const { return help_video_button_; }
    QTreeWidget* month_day_list() const { return month_day_list_; }
    DayChart* month_chart() const { return month_chart_; }
    // Merchant view and ticket search
    QComboBox* merchant_box() const { return merchant_box_; }
    QPushButton* load_names_button() const { return load_names_button_; }
    QDateEdit* merchant_month_box() const { return merchant_month_box_; }
    QPushButton* merchant_query_button() const { return merchant_query_button_; }
    QLineEdit* ticket_box() const { return ticket_box_; }
    QPushButton* ticket_search_button() const { return ticket_search_button_; }
    QTreeWidget* result_list() const { return result_list_; }
    QPushButton* delete_record_button() const { return delete_record_button_; }
    QPushButton* settlement_button() const { return settlement_button_; }
    QTreeWidget* merchant_day_list() const { return merchant_day_list_; }
    DayChart* merchant_chart() const { return merchant_chart_; }

private:
    QWidget* make_day_page();
    QWidget* make_month_page();
    QWidget* make_merchant_page();
    void load_day_summary();
    void fill_day_summary(const DayAccounts& accounts);
    // The merchant page needs the server: offline the selector stays where it was.
    void mode_changed(int index);

    StoreSession& session_;
    QTabWidget* mode_selector_;
    int shown_mode_ = 0;
    QDateEdit* day_box_;
    QPushButton* day_query_button_;
    QList<QLabel*> day_labels_;
    QTreeWidget* summary_list_;
    QDateEdit* month_box_;
    QList<QCheckBox*> include_boxes_;
    QPushButton* month_query_button_;
    QPushButton* help_video_button_;
    QTreeWidget* month_day_list_;
    DayChart* month_chart_;
    QComboBox* merchant_box_;
    QPushButton* load_names_button_;
    QDateEdit* merchant_month_box_;
    QPushButton* merchant_query_button_;
    QLineEdit* ticket_box_;
    QPushButton* ticket_search_button_;
    QTreeWidget* result_list_;
    QPushButton* delete_record_button_;
    QPushButton* settlement_button_;
    QTreeWidget* merchant_day_list_;
    DayChart* merchant_chart_;
};
