#pragma once
// The supermarket cart and the goods it is filled from: the category tree's entries, the scan, one
// unit per pick within the stock, and the totals. Plain functions, so that the window only shows them.
#include "goods/goods_sale_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// "可乐￥3_100_": name, "￥", price, "_", stock, "_".
QString goods_tree_entry(const CheckoutGoods& goods);
struct TreeEntry {
    QString name;
    QString price;
    QString stock;
};
TreeEntry parse_tree_entry(const QString& entry);
// The entry as the tree shows it: "可乐 ￥3".
QString shown_tree_entry(const QString& entry);

// A category and its goods' entries in list order; categories in the order first met, goods with
// an empty category in none. Built in one pass over the list.
struct CategoryBranch {
    QString category;
    QStringList entries;
};
QList<CategoryBranch> category_tree(const QList<CheckoutGoods>& goods);

// The first goods whose (non-empty) bar code is the scanned text; nullptr when none is.
const CheckoutGoods* scanned_goods(const QList<CheckoutGoods>& goods, const QString& code);

// How a unit was picked: from the tree a stock below one unit is "商品库存不足！"; a scan that would
// pass the stock is "数量超出库存范围！" like a second unit from the tree.
enum class CartPick { tree, scan };
// Adds one unit of the goods (one line per name); the refusal when it would pass the stock, nothing
// changed then. Quantity and stock are compared as numbers.
std::optional<QString> add_cart_unit(QList<CartLine>& cart, const TreeEntry& goods, CartPick pick);

QString cart_total(const QList<CartLine>& cart);
QString cart_count(const QList<CartLine>& cart);

// The discount text: empty is 10; otherwise a number in (0, 10]. nullopt when it is not.
std::optional<double> discount_value(const QString& text);
inline const QString kDiscountRefused = QStringLiteral("折扣输入错误！请输入大于0且不超过10的数字，10表示不打折");
