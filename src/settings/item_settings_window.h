#pragma once
// The service items the cashier sells: name, price and discount, added and changed on the server under
// the manager password, and deleted from either of the window's two lists. Tabs "类型" (the first page,
// leading to the others), "设置项目" (add) and "项目修改" (change).
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
struct StoreSession;

// The boxes of the add and of the change page.
struct ItemFields {
    QLineEdit* name;
    QLineEdit* price;
    QLineEdit* discount;
    QLineEdit* password;
};

class ItemSettingsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { type_page, add_page, change_page };

    explicit ItemSettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    // Both lists from the server (item_list).
    void load_item_list();
    void add_item();
    // Changes the item selected in the change page's list.
    void item_settings_edit();

    QTabWidget* tabs() const { return tabs_; }
    const ItemFields& add_fields() const { return add_fields_; }
    const ItemFields& change_fields() const { return change_fields_; }
    QPushButton* add_button() const { return add_button_; }
    QPushButton* change_button() const { return change_button_; }
    // The list of the add page and that of the change page, each with its delete button.
    QTreeWidget* add_list() const { return add_list_; }
    QTreeWidget* change_list() const { return change_list_; }
    QPushButton* delete_button(Page page) const { return page == add_page ? add_delete_ : change_delete_; }

protected:
    // Enter moves the focus on and adds (on "设置项目") or changes (on "项目修改").
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* make_type_page();
    QWidget* make_item_page(ItemFields& fields, QPushButton* confirm, QTreeWidget* list, QPushButton* remove);
    // True when every box holds a usable value; otherwise the first bad box's message was shown.
    bool fields_complete(const ItemFields& fields, const QStringList& empty_messages);
    void show_selected_item();
    void delete_item_of(QTreeWidget* list);

    StoreSession& session_;
    QTabWidget* tabs_;
    ItemFields add_fields_;
    ItemFields change_fields_;
    QPushButton* add_button_;
    QPushButton* change_button_;
    QTreeWidget* add_list_;
    QTreeWidget* change_list_;
    QPushButton* add_delete_;
    QPushButton* change_delete_;
};

// The main window's button: offline "断网情况下不支持此功能！" and no window.
void open_item_settings_window(StoreSession& session, QWidget* parent = nullptr);
