#pragma once
// The goods record's form, shared by the entry and the settings window: the kind, the category
// (editable drop-down, shown for goods without bar code) or the bar code (shown for goods with one),
// the location and the other five boxes.
#include "goods/goods_store.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class GoodsForm : public QWidget {
    Q_OBJECT
public:
    explicit GoodsForm(QWidget* parent = nullptr);

    // Shows the kind's box (category or bar code) and hides the other with its caption.
    void set_kind(const QString& kind);
    void fill(const GoodsRecord& record);
    // The typed values, the hidden box's text left out.
    GoodsRecord record() const;
    // Price and stock must be numbers ≥ 0, and no text may hold a refused word or pass its field; the
    // first that does not is told at its box. True when one was refused.
    bool refuse_typed_values() const;
    // The grid, so that a window adds its own rows below the boxes.
    QGridLayout* grid() const { return grid_; }

    QLabel* kind_label() const { return kind_label_; }
    QLabel* code_caption() const { return code_caption_; }
    QComboBox* category_box() const { return category_box_; }
    QLineEdit* bar_code_box() const { return bar_code_box_; }
    QComboBox* location_box() const { return location_box_; }
    QLineEdit* name_box() const { return name_box_; }
    QLineEdit* price_box() const { return price_box_; }
    QLineEdit* stock_box() const { return stock_box_; }
    QLineEdit* remark_box() const { return remark_box_; }
    QLineEdit* shelf_life_box() const { return shelf_life_box_; }
    bool with_bar_code() const;

private:
    QGridLayout* grid_;
    QLabel* kind_label_;
    QLabel* code_caption_;
    QComboBox* category_box_;
    QLineEdit* bar_code_box_;
    QComboBox* location_box_;
    QLineEdit* name_box_;
    QLineEdit* price_box_;
    QLineEdit* stock_box_;
    QLineEdit* remark_box_;
    QLineEdit* shelf_life_box_;
};

// Appends the category to the category list when it is not yet one of its entries (exact text); the
// text the list shows stays.
void add_category(QComboBox* list, const QString& category);
