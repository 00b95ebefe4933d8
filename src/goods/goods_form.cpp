/*
 * Lays out the boxes of one goods record and moves values between them and a GoodsRecord. The text
 * of the kind label is the form's only mode switch: set_kind writes it, and fill, record and the
 * checks read it back through with_bar_code. fill and record are the two directions of the
 * exchange, while refuse_typed_values is a separate step that record does not run itself.
 */
#include "goods/goods_form.h"

#include "app/field_checks.h"
#include "core/field_rules.h"
#include "core/name_rules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Without NoInsert, Enter in the box would append the typed text to the drop-down; entries are to
// come from code such as add_category.
QComboBox* editable_box() {
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

GoodsForm::GoodsForm(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), kind_label_(new QLabel(kGoodsWithBarCode)),
      code_caption_(new QLabel(QStringLiteral("条码"))), category_box_(editable_box()), bar_code_box_(new QLineEdit),
      location_box_(editable_box()), name_box_(new QLineEdit), price_box_(new QLineEdit), stock_box_(new QLineEdit),
      remark_box_(new QLineEdit), shelf_life_box_(new QLineEdit) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setColumnStretch(1, 1);
    int row = 0;
    const auto add_row = [&](const QString& caption, QWidget* box, QLabel* label = nullptr) {
        grid_->addWidget(label ? label : new QLabel(caption), row, 0);
        grid_->addWidget(box, row++, 1);
    };
    add_row(QStringLiteral("分类"), kind_label_);
    // Bar code and category box share one grid cell, so the row advances only after the second.
    // set_kind keeps one of them visible, and the constructor calls it at its end so that they
    // never show on top of each other.
    grid_->addWidget(code_caption_, row, 0);
    grid_->addWidget(bar_code_box_, row, 1);
    grid_->addWidget(category_box_, row++, 1);
    add_row(QStringLiteral("位置"), location_box_);
    add_row(QStringLiteral("商品名称"), name_box_);
    add_row(QStringLiteral("商品单价"), price_box_);
    add_row(QStringLiteral("商品库存"), stock_box_);
    add_row(QStringLiteral("商品备注"), remark_box_);
    add_row(QStringLiteral("保质期"), shelf_life_box_);
    bar_code_box_->setPlaceholderText(QStringLiteral("请用扫码枪扫描商品条码"));
    category_box_->lineEdit()->setPlaceholderText(QStringLiteral("比如衣服，方便收银时查找"));
    set_kind(kGoodsWithBarCode);
}

bool GoodsForm::with_bar_code() const { return kind_label_->text() == kGoodsWithBarCode; }

void GoodsForm::set_kind(const QString& kind) {
    // The label must change first, since with_bar_code reads it. Any text other than
    // kGoodsWithBarCode gives the form without bar code.
    kind_label_->setText(kind);
    const bool code = with_bar_code();
    code_caption_->setText(code ? QStringLiteral("条码") : QStringLiteral("类目"));
    bar_code_box_->setVisible(code);
    category_box_->setVisible(!code);
}

void GoodsForm::fill(const GoodsRecord& record) {
    set_kind(record.kind == kGoodsWithBarCode ? kGoodsWithBarCode : kGoodsWithoutBarCode);
    // Only the visible box is filled; the hidden one keeps its earlier text, which record leaves
    // out through as_kind.
    if (with_bar_code())
        bar_code_box_->setText(record.bar_code);
    else
        category_box_->setCurrentText(record.category);
    location_box_->setCurrentText(record.place);
    name_box_->setText(record.name);
    price_box_->setText(record.price);
    stock_box_->setText(record.stock);
    remark_box_->setText(record.remark);
    shelf_life_box_->setText(record.shelf_life);
}

GoodsRecord GoodsForm::record() const {
    // The values follow the field order of GoodsRecord, so a field added or moved there must be
    // moved here too.
    const GoodsRecord record{kind_label_->text(),    category_box_->currentText(), bar_code_box_->text(),
                             location_box_->currentText(), name_box_->text(),      price_box_->text(),
                             stock_box_->text(),     remark_box_->text(),          shelf_life_box_->text()};
    return record.as_kind();
}

bool GoodsForm::refuse_typed_values() const {
    if (refuse_by_rule(price_box_, QStringLiteral("商品单价"), number_rule(price_box_->text(), kMoneyRule))
        || refuse_by_rule(stock_box_, QStringLiteral("商品库存"), number_rule(stock_box_->text(), kCountRule)))
        return true;
    QList<std::pair<QLineEdit*, QString>> texts{{location_box_->lineEdit(), QStringLiteral("位置")},
                                                {name_box_, QStringLiteral("商品名称")},
                                                {price_box_, QStringLiteral("商品单价")},
                                                {stock_box_, QStringLiteral("商品库存")},
                                                {remark_box_, QStringLiteral("商品备注")},
                                                {shelf_life_box_, QStringLiteral("保质期")}};
    // Only the box on show is checked, and first, as it stands above the others. A text left in
    // the hidden box therefore cannot block a save.
    texts.prepend(with_bar_code() ? std::pair{bar_code_box_, QStringLiteral("条码")}
                                  : std::pair{category_box_->lineEdit(), QStringLiteral("类目")});
    for (const auto& [box, label] : texts)
        if (refuse_typed_text(box, label))
            return true;
    return refuse_given(name_box_, goods_name_refusal(name_box_->text()));
}

void add_category(QComboBox* list, const QString& category) {
    if (category.isEmpty() || list->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // Adding the first entry to an empty list makes it the current one and would replace the typed
    // text, so the text is kept and put back.
    const QString shown = list->currentText();
    list->addItem(category);
    list->setCurrentText(shown);
}
