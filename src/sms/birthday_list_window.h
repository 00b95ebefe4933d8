#pragma once
// The birthday reminder list: the store's active members whose birthday comes within the interval
// typed (in days), online page by page or offline from the local member table, and its export.
#include <QDialog>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
struct StoreSession;

class BirthdayListWindow : public QDialog {
    Q_OBJECT
public:
    explicit BirthdayListWindow(StoreSession& session, QWidget* parent = nullptr);

    void query_birthdays();
    void export_birthdays();

    QLineEdit* interval_box() const { return interval_box_; }
    QPushButton* query_button() const { return query_button_; }
    QPushButton* export_button() const { return export_button_; }
    QProgressBar* busy_indicator() const { return busy_indicator_; }
    QTreeWidget* birthday_list() const { return birthday_list_; }

private:
    // The interval typed, or nullopt after its message.
    std::optional<double> checked_interval();
    void set_buttons_enabled(bool enabled);

    StoreSession& session_;
    QLineEdit* interval_box_;
    QPushButton* query_button_;
    QPushButton* export_button_;
    QProgressBar* busy_indicator_;
    QTreeWidget* birthday_list_;
};

void open_birthday_list_window(StoreSession& session, QWidget* parent = nullptr);
