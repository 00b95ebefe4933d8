/*
 * Goods reach the cart as one packed text: goods_tree_entry joins name, price and stock,
 * category_tree groups these texts by category, and parse_tree_entry splits a picked one again for
 * add_cart_unit. The cart is the caller's list; its quantities and amounts stay text and become
 * numbers only for a sum or comparison.
 */
#include "goods/goods_cart.h"

#include "core/field_rules.h"
#include "core/number_text.h"

#include <QHash>

namespace {
// Quantities are doubles, so a rounding remainder below this does not count as passing the stock.
constexpr double kTolerance = 0.0000001;
const QString kOutOfStock = QStringLiteral("数量超出库存范围！");
} // namespace

QString goods_tree_entry(const CheckoutGoods& goods) {
    return goods.name + QStringLiteral("￥") + goods.price + QStringLiteral("_") + goods.stock + QStringLiteral("_");
}

// In "可乐￥3_100_" the sign is at 2 and the underscores at 4 and 8, which gives "可乐", "3" and "100".
TreeEntry parse_tree_entry(const QString& entry) {
    const qsizetype sign = entry.indexOf(QStringLiteral("￥"));
    const qsizetype first = entry.indexOf(u'_', sign + 1);
    const qsizetype second = entry.indexOf(u'_', first + 1);
    return {entry.left(sign), entry.mid(sign + 1, first - sign - 1), entry.mid(first + 1, second - first - 1)};
}

QString shown_tree_entry(const QString& entry) {
    const TreeEntry goods = parse_tree_entry(entry);
    return goods.name + QStringLiteral(" ￥") + goods.price;
}

QList<CategoryBranch> category_tree(const QList<CheckoutGoods>& goods) {
    QList<CategoryBranch> branches;
    QHash<QString, qsizetype> index;
    for (const CheckoutGoods& row : goods) {
        if (row.category.isEmpty())
            continue;
        auto found = index.constFind(row.category);
        if (found == index.cend()) {
            // The size before the append is the new branch's index. An index stays right when the
            // list grows, where a pointer might not.
            found = index.insert(row.category, branches.size());
            branches.append({row.category, {}});
        }
        branches[*found].entries << goods_tree_entry(row);
    }
    return branches;
}

const CheckoutGoods* scanned_goods(const QList<CheckoutGoods>& goods, const QString& code) {
    // An empty scan would otherwise match the first goods whose bar code is empty.
    if (code.isEmpty())
        return nullptr;
    for (const CheckoutGoods& row : goods)
        if (row.bar_code == code)
            return &row;
    return nullptr;
}

std::optional<QString> add_cart_unit(QList<CartLine>& cart, const TreeEntry& goods, CartPick pick) {
    const double stock = text_to_number(goods.stock);
    const double price = text_to_number(goods.price);
    for (CartLine& line : cart) {
        if (line.name != goods.name)
            continue;
        // A line already in the cart keeps the price and stock it was added with. With stock 3, a
        // line at 2 goes to 3; the next unit is refused, as 4 - 3 passes the tolerance.
        const double quantity = text_to_number(line.quantity) + 1;
        if (quantity - text_to_number(line.stock) > kTolerance)
            return kOutOfStock;
        line.quantity = number_to_text(quantity);
        line.amount = number_to_text(text_to_number(line.price) * quantity);
        return std::nullopt;
    }
    if (1 - stock > kTolerance)
        return pick == CartPick::tree ? QStringLiteral("商品库存不足！") : kOutOfStock;
    cart.append({goods.name, goods.price, QStringLiteral("1"), goods.stock, number_to_text(price)});
    return std::nullopt;
}

QString cart_total(const QList<CartLine>& cart) {
    double total = 0;
    for (const CartLine& line : cart)
        total += text_to_number(line.amount);
    return number_to_text(total);
}

QString cart_count(const QList<CartLine>& cart) {
    double count = 0;
    for (const CartLine& line : cart)
        count += text_to_number(line.quantity);
    return number_to_text(count);
}

std::optional<double> discount_value(const QString& text) {
    if (text.isEmpty())
        return 10.0;
    return ruled_number(text, kChargedDiscountRule);
}
