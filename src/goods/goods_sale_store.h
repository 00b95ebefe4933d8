#pragma once
// The supermarket checkout's data: the goods it sells (checkout_goods, offline the local goods table)
// and the sale of a cart, booked as one operation: the log line naming the commission person
// (add_commission_log_line), the day line with 商品销售 and, for a walk-in sale, the method's takings
// (goods_takings_cash … goods_takings_group_buy, with the Alipay/WeChat detail line), for a member, the
// card's payment (card_payment), its consumption lines (member_consumption, member_consumption_copy) and
// member_goods_takings; then the stock of every line lowered (sell_goods). The local rows follow the
// commit.
#include "core/result.h"
#include "data/store_session.h"
#include "sales/group_buy_store.h"
#include "sales/member_card_store.h"

#include <QList>
#include <QString>

struct CheckoutGoods {
    QString name;
    QString price;
    QString stock;
    QString bar_code;
    QString kind;
    QString category;
};

// A cart line; all texts, as the cart shows them.
struct CartLine {
    QString name;
    QString price;
    QString quantity;
    QString stock; // when the line was added
    QString amount;
};

struct GoodsSale {
    QList<CartLine> lines;
    QString discount;   // tenths, "10" for full price
    QString total;      // Σ line amounts × discount ÷ 10: what every record carries
    QString method;     // "现金", "刷卡", "支付宝", "微信", "团购"
    QString commission; // 提成人员
    // A member sale: the card that pays, as read before the sale; empty for a walk-in sale.
    std::optional<MemberCardInfo> card;
    std::optional<GroupBuyCode> group_buy; // the code that pays a group-buy sale, recorded with it
};

namespace goods_sale {

// The store's goods in entry order: online checkout_goods, offline the store's local rows.
Result<QList<CheckoutGoods>> load_checkout_goods_rows(StoreSession& session);

// "商品" + "X" + quantity + "次 共:" + amount + "元 " per line, joined with nothing between.
QString content(const QList<CartLine>& lines);
// The sale total: the lines' amounts × discount ÷ 10, rounded to the cent (halves up).
QString discounted_total(const QList<CartLine>& lines, double discount);

// Books the sale. Offline each quantity is checked against the local stock first
// ("数量超出库存范围！商品:" name " 库存:" stock) and the card against its local row; online the server
// refuses a quantity above its stock or a card that cannot pay, and nothing is applied. A card with a
// password pays only after member_cards::verify_password matched. On a failure nothing was booked. For a member
// sale, the card's balance afterwards (online read back in the same batch, offline the local row).
Result<QString> settle(StoreSession& session, const GoodsSale& sale);

} // namespace goods_sale
