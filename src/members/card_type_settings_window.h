#pragma once
// The card type settings window: the kind page, for each kind a parameter page and an item page, and
// the list of the store's card types with its delete entry. Creating a card type checks the parameter
// page and the manager password, fills the kind's item page with the store's service items, and saves
// the type with the items chosen there.
#include "members/card_type_store.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CardTypeSettingsWindow : public QDialog {
    Q_OBJECT
public:
    // The tab pages, in order.
    enum Page { kind_page, count_parameters, count_items, stored_value_parameters, stored_value_items,
                period_parameters, period_items, all_card_types };
    // Kinds are numbered as kCardKinds lists them: 0 count, 1 stored-value, 2 period card.
    struct ParameterPage {
        QLineEdit* name;
        QLineEdit* price;
        QLineEdit* in_store_discount;
        QLineEdit* months;
        QLineEdit* promotion_discount;
        QLineEdit* password;
        QPushButton* next;
    };
    struct ItemPage {
        QTreeWidget* list;     // "项目" and "次数" (count card) or "选中状态"
        QPushButton* save;
    };

    explicit CardTypeSettingsWindow(StoreSession& session, QWidget* parent = nullptr);

    // Selects a page; a parameter page gives its name box the focus.
    void show_page(int page);
    // Step 1: the parameter page's checks and the manager password, then the kind's item page.
    void check_parameters(int kind);
    // Step 2: the card type with the items of the kind's item page.
    void save_card_type(int kind);
    // "查看现有已设卡种": the store's card types into the list of "所有卡种".
    void load_card_type_list();
    // "删除该卡种": the selected row's card type, under the manager password.
    void delete_selected_card_type();
    // The pages' panel moved by wheel steps: 200 a step, up for a positive count.
    void scroll_card_type_panel(int steps);
    static constexpr int kPanelWheelStep = 200;

    QTabWidget* tabs() const { return tabs_; }
    QScrollArea* panel() const { return panel_; }
    const ParameterPage& parameter_page(int kind) const { return parameter_pages_[kind]; }
    const ItemPage& item_page(int kind) const { return item_pages_[kind]; }
    QLabel* count_item_caption() const { return count_item_caption_; }
    QLineEdit* count_field() const { return count_field_; }
    QTreeWidget* card_type_list() const { return card_type_list_; }
    QPushButton* list_button() const { return list_button_; }
    QList<QPushButton*> clip_buttons() const { return clip_buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* make_kind_page();
    QWidget* make_parameter_page(int kind);
    QWidget* make_item_page(int kind);
    QWidget* make_all_types_page();
    bool parameters_valid(int kind);
    bool fill_item_list(int kind);
    // The kind's included items from its item page; empty when none qualifies.
    QString chosen_items(int kind) const;
    void choose_item_row(int kind, QTreeWidgetItem* row);
    void reset_kind(int kind);
    void show_card_type_menu(const QPoint& position);

    StoreSession& session_;
    QScrollArea* panel_;
    QTabWidget* tabs_;
    QList<ParameterPage> parameter_pages_;
    QList<ItemPage> item_pages_;
    QLabel* count_item_caption_ = nullptr;
    QLineEdit* count_field_ = nullptr;
    QTreeWidget* card_type_list_ = nullptr;
    QPushButton* list_button_ = nullptr;
    QList<QPushButton*> clip_buttons_;
};

// Opens the window modally; offline it refuses with "断网情况下不支持此操作！" and opens nothing.
void open_card_type_settings(StoreSession& session, QWidget* parent = nullptr);
