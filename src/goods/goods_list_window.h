#pragma once
// "商品管理": the goods window, online only. Its tabs: "入库" (the entry form), "修改" (the goods list and
// its settings window), "出库" (the batch outbound) and "统计" (the goods takings by day); above them the
// search "条码/商品名称" and the section indicator.
#include "goods/goods_store.h"

#include <QDialog>

class GoodsForm;
class GoodsSalesView;
class QAction;
class QComboBox;
class QMenu;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class GoodsListWindow : public QDialog {
    Q_OBJECT
public:
    explicit GoodsListWindow(StoreSession& session, QWidget* parent = nullptr);

    // The category list (the entry form's category drop-down) reloaded from the server (goods_categories).
    void load_goods_categories();
    // The goods list emptied and loaded again (goods_list); the section indicator shows 1 or 2.
    void refresh_goods_list(int section);
    // The entry form's save.
    void enter_goods();
    // The two kind buttons of the entry form.
    void choose_entry_kind(const QString& kind);
    // The first row whose bar code or name is the search text, selected and shown.
    void search_goods();
    // The settings window of the selected row; "未选中项目！" without one.
    void open_goods_settings();
    void open_goods_outbound();
    // The list's context menu at a point of the list: refresh, the row's settings, its mark.
    void show_goods_menu(const QPoint& position);
    // The current row marked, or its mark taken off.
    void toggle_row_mark();
    static bool row_marked(const QTreeWidgetItem* row);

    QTabWidget* tabs() const { return tabs_; }
    GoodsForm* entry_form() const { return entry_form_; }
    QComboBox* category_list() const;
    QPushButton* with_bar_code_button() const { return with_bar_code_button_; }
    QPushButton* without_bar_code_button() const { return without_bar_code_button_; }
    QPushButton* save_button() const { return save_button_; }
    QTreeWidget* goods_list() const { return goods_list_; }
    QPushButton* list_button() const { return list_button_; }
    QPushButton* settings_button() const { return settings_button_; }
    QPushButton* outbound_button() const { return outbound_button_; }
    QLineEdit* search_box() const { return search_box_; }
    QPushButton* search_button() const { return search_button_; }
    QPushButton* section_indicator() const { return section_indicator_; }
    GoodsSalesView* sales_view() const { return sales_view_; }
    QMenu* goods_menu() const { return goods_menu_; }

private:
    QWidget* make_entry_page();
    QWidget* make_list_page();
    void make_goods_menu();
    void set_section(int section);

    StoreSession& session_;
    QTabWidget* tabs_;
    GoodsForm* entry_form_;
    QPushButton* with_bar_code_button_;
    QPushButton* without_bar_code_button_;
    QPushButton* save_button_;
    QTreeWidget* goods_list_;
    QPushButton* list_button_;
    QPushButton* settings_button_;
    QPushButton* outbound_button_;
    QLineEdit* search_box_;
    QPushButton* search_button_;
    QPushButton* section_indicator_;
    GoodsSalesView* sales_view_;
    QMenu* goods_menu_ = nullptr;
    QAction* mark_action_ = nullptr;
};

// Offline: "断网情况下不支持此操作！"; otherwise the goods window, modally.
void open_goods_window(StoreSession& session, QWidget* parent = nullptr);
