#pragma once
// The locker window: the short-term grid (one icon per locker by its state), the long-term list
// (six columns, rentals ending within 7 days marked), the four counters, the search, creation, and
// the changes of each locker, known by its 柜子编号. After every change the store's lockers are read
// again, once, for both views and the counters.
#include <QDialog>

#include "lockers/locker_store.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class LockerWindow : public QDialog {
    Q_OBJECT
public:
    explicit LockerWindow(StoreSession& session, QWidget* parent = nullptr);

    // Both views and the counters, from one read of the store's lockers.
    void reload();

    void rent_short_term() { change_grid_locker(LockerChange::rent_short); }
    void damage_short_term() { change_grid_locker(LockerChange::damage_short); }
    void take_back_short_term() { change_grid_locker(LockerChange::take_back_short); }
    void damage_long_term();
    void take_back_long_term() { change_list_locker(LockerChange::take_back_long); }
    // The long-term list's rent: checks the selected row, then opens the rental window.
    void rent_long_term();
    void create_lockers();
    // The locker selected on the page shown, after the manager-password gate.
    void delete_selected_locker();
    void search_long_term_list();
    void clear_search();

    QTabWidget* pages() const { return pages_; }
    QListWidget* grid() const { return grid_; }
    QTreeWidget* long_term_list() const { return list_; }
    QLineEdit* search_box() const { return search_box_; }
    QLabel* all_label() const { return all_label_; }
    QLabel* used_label() const { return used_label_; }
    QLabel* free_label() const { return free_label_; }
    QLabel* damaged_label() const { return damaged_label_; }

private:
    QWidget* grid_page();
    QWidget* list_page();
    void fill_short_term_grid(const QList<Locker>& lockers);
    void fill_long_term_list(const QList<Locker>& lockers);
    void show_counts(const LockerCounts& counts);
    void change_grid_locker(LockerChange change);
    void change_list_locker(LockerChange change, const QString& done = {});
    // The checks shown beside the view, then the change and the views read again.
    void run_change(LockerChange change, const QString& number, const QString& state, const QString& done);
    void highlight_row(int row);
    void show_grid_menu(const QPoint& where);
    void show_list_menu(const QPoint& where);

    StoreSession& session_;
    QTabWidget* pages_;
    QListWidget* grid_;
    QTreeWidget* list_;
    QLineEdit* search_box_;
    QLabel* all_label_;
    QLabel* used_label_;
    QLabel* free_label_;
    QLabel* damaged_label_;
};

void open_locker_window(StoreSession& session, QWidget* parent = nullptr);
