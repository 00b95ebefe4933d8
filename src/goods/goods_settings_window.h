#pragma once
// "商品设置": one goods of the goods list changed under the manager password. Filled from the selected
// row; saved by the button or Enter; the row changes in place and the window closes.
#include "goods/goods_store.h"

#include <QDialog>

class GoodsForm;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class GoodsSettingsWindow : public QDialog {
    Q_OBJECT
public:
    // `categories` is the goods window's category list, `list` its goods list and `row` its selected row.
    GoodsSettingsWindow(StoreSession& session, QTreeWidgetItem* row, QComboBox* categories, QTreeWidget* list,
                        QWidget* parent = nullptr);

    void goods_settings_save();

    GoodsForm* form() const { return form_; }
    QLineEdit* password_box() const { return password_box_; }
    QPushButton* save_button() const { return save_button_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Another row of the list bears the name.
    bool name_held_by_other(const QString& name) const;

    StoreSession& session_;
    QTreeWidgetItem* row_;
    QComboBox* categories_;
    QTreeWidget* list_;
    QString shown_stock_; // the stock the form opened with: the server changes it only while it holds
    GoodsForm* form_;
    QLineEdit* password_box_;
    QPushButton* save_button_;
};
