#pragma once
// The staff records window: the store's staff (姓名, 职务, 用户名, 授权门店), adding and changing a staff
// member under the manager password, deleting one through the manager-password gate, and the search
// that marks the rows of a name. A double click on a row loads it for a change.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct StoreSession;

inline const QString kAddMode = QStringLiteral("新增");

class StaffWindow : public QDialog {
    Q_OBJECT
public:
    explicit StaffWindow(StoreSession& session, QWidget* parent = nullptr);

    void load_staff_list();
    // Add mode or modify mode, as the mode label says.
    void save_staff();
    void delete_staff();
    void find_staff_by_name();
    // Fills the boxes from the row (the password box stays empty) and switches to modify mode.
    void edit_row(QTreeWidgetItem* row);

    QLineEdit* user_box() const { return user_box_; }
    QLineEdit* password_box() const { return password_box_; }
    QLineEdit* name_box() const { return name_box_; }
    QComboBox* post_box() const { return post_box_; }
    QLineEdit* manager_password_box() const { return manager_password_box_; }
    QLabel* mode_label() const { return mode_label_; }
    QPushButton* save_button() const { return save_button_; }
    QPushButton* delete_button() const { return delete_button_; }
    QLineEdit* search_box() const { return search_box_; }
    QPushButton* find_button() const { return find_button_; }
    QTreeWidget* staff_list() const { return staff_list_; }

private:
    bool add_fields_complete();
    bool modify_fields_complete();
    void add_staff();
    void modify_staff();
    void clear_boxes();
    void append_row(const QStringList& cells);

    StoreSession& session_;
    QLineEdit* user_box_;
    QLineEdit* password_box_;
    QLineEdit* name_box_;
    QComboBox* post_box_;
    QLineEdit* manager_password_box_;
    QLabel* mode_label_;
    QPushButton* save_button_;
    QPushButton* delete_button_;
    QLineEdit* search_box_;
    QPushButton* find_button_;
    QTreeWidget* staff_list_;
    QTreeWidgetItem* editing_row_ = nullptr; // the row modify mode changes
};

// Refuses offline ("断网情况下不支持此操作！"); otherwise opens the window modally.
void open_staff_window(StoreSession& session, QWidget* parent = nullptr);
