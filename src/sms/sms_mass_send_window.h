#pragma once
// The mass sending: one marketing message to every member's mobile number (or to the numbers of a
// file), within the store's message count, under the manager password and in the sending hours.
#include <QDialog>

class MessageComposer;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct StoreSession;

class SmsMassSendWindow : public QDialog {
    Q_OBJECT
public:
    explicit SmsMassSendWindow(StoreSession& session, QWidget* parent = nullptr);

    // The count and price (sms_balance_on_open on opening, sms_balance by the reload button), then every
    // member's number.
    enum class Loading { on_opening, reload };
    void load_recipients(Loading loading);
    // Appends the valid numbers of a file to the list.
    void import_number_file(const QString& path);
    // Preview, counter, total and cost, after every change of the texts or the list.
    void update_sms_counter();
    void send_mass_message();

    QLabel* account_label() const { return account_label_; }
    QLineEdit* balance_field() const { return balance_field_; }
    QLabel* price_label() const { return price_label_; }
    QListWidget* recipient_list() const { return recipient_list_; }
    QLineEdit* recipient_count_field() const { return recipient_count_field_; }
    QLabel* invalid_label() const { return invalid_label_; }
    MessageComposer* composer() const { return composer_; }
    QLineEdit* total_field() const { return total_field_; }
    QLineEdit* cost_field() const { return cost_field_; }
    QLineEdit* password_field() const { return password_field_; }
    QPushButton* send_button() const { return send_button_; }
    QPushButton* reload_button() const { return reload_button_; }
    QPushButton* import_button() const { return import_button_; }
    QPushButton* help_button() const { return help_button_; }

private:
    void choose_number_file();
    void show_invalid_count(int invalid);
    bool send_checks_pass();
    bool trial_received();
    void refresh_balance();
    QStringList recipients() const;
    int total_messages() const;
    double balance() const;

    StoreSession& session_;
    QLabel* account_label_;
    QLineEdit* balance_field_;
    QLabel* price_label_;
    QString price_;
    QListWidget* recipient_list_;
    QLineEdit* recipient_count_field_;
    QLabel* invalid_label_;
    MessageComposer* composer_;
    QLineEdit* total_field_;
    QLineEdit* cost_field_;
    QLineEdit* password_field_;
    QPushButton* send_button_;
    QPushButton* reload_button_;
    QPushButton* import_button_;
    QPushButton* help_button_;
};

// Refuses offline ("断网情况下不支持此操作！"); otherwise opens the window modally.
void open_sms_mass_send_window(StoreSession& session, QWidget* parent = nullptr);
