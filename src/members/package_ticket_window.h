#pragma once
// The package ticket window: "套票设置" creates a ticket from a name, an amount and the service items
// chosen in the list, under the manager password; "套票查看" lists the store's tickets and deletes one
// by its context menu.
#include "data/store_session.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class PackageTicketWindow : public QDialog {
    Q_OBJECT
public:
    // Fills the item list with the store's service items.
    explicit PackageTicketWindow(StoreSession& session, QWidget* parent = nullptr);

    void save_ticket();
    // "查看我已设置的套票": the store's tickets into the list, then the page "套票查看".
    void load_ticket_list();
    // The selected ticket, under the manager password.
    void delete_selected_ticket();

    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* name_field() const { return name_field_; }
    QLineEdit* amount_field() const { return amount_field_; }
    QLineEdit* password_field() const { return password_field_; }
    QTreeWidget* item_list() const { return item_list_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* hint_button() const { return hint_button_; }
    QTreeWidget* ticket_list() const { return ticket_list_; }
    QPushButton* list_button() const { return list_button_; }

private:
    QWidget* make_setting_page();
    QWidget* make_view_page();
    bool fields_complete();
    QStringList chosen_items() const;
    void show_ticket_menu(const QPoint& position);

    StoreSession& session_;
    QTabWidget* tabs_;
    QLineEdit* name_field_;
    QLineEdit* amount_field_;
    QLineEdit* password_field_;
    QTreeWidget* item_list_;
    QPushButton* save_button_;
    QPushButton* hint_button_;
    QTreeWidget* ticket_list_;
    QPushButton* list_button_;
};

// Opens the window modally; offline it refuses with "断网情况下不支持此操作！" and opens nothing.
void open_package_tickets(StoreSession& session, QWidget* parent = nullptr);
