#pragma once
// The arithmetic of a member sale: each item row's amount, the split between the card's balance and
// the payment method, the uses a sale takes and the texts of its lines and message.
#include <QList>
#include <QString>

// The card's included item that an item row sells, if any: its whole remaining uses.
struct ItemRow {
    double quantity = 0;
    double price = 0;        // the price the item button shows
    bool included = false;   // the card includes the item
    int remaining = 0;       // its remaining uses (whole)
};
// Beyond the card's uses: (quantity − remaining) × price × discount ÷ 10 (0 within them); an item the
// card does not include: quantity × price × discount ÷ 10 on a 储值卡, quantity × price on any other;
// rounded to the cent, halves up, so that the sums shown are the sums booked.
double row_amount(const ItemRow& row, const QString& card_kind, double discount);

// The window's running sums: the cash due, the part paid from the balance, the balance as shown and
// the total.
struct PaymentSplit {
    double cash_due = 0;
    double balance_part = 0;
    double balance_shown = 0;
    double total = 0;
};
// A row's amount changed from `old_amount` to `new_amount`: the balance pays what it covers, the
// payment method the rest.
void change_row_amount(PaymentSplit& split, double old_amount, double new_amount);

// One included item of the card in the sale: its name, its whole remaining uses and the quantity sold.
struct ItemUse {
    QString name;
    int remaining = 0;
    int quantity = 0;
    int taken() const { return quantity < remaining ? quantity : remaining; }
    int left() const { return remaining - taken(); }
};
// "name:n&丨" per item with uses taken (n = min(quantity, remaining)); the server takes them off.
QString taken_uses_text(const QList<ItemUse>& uses);
// "name:left&丨" per item: the card's included items as the sale leaves them.
QString left_items_text(const QList<ItemUse>& uses);
// Whether no item has a use left after the sale (the count card's freeze prompt).
bool no_uses_left(const QList<ItemUse>& uses);

// The sale's item line: name "  X " count "次  " amount "元" and the ending.
QString sale_item_line(const QString& name, const QString& count, const QString& amount, const QString& ending);
// "本次余额消费:    " balance "元  本次现金消费:    " cash "元  总消费:" total "元"
QString sale_amount_text(const QString& balance_part, const QString& cash_due, const QString& total);
// The member's message: "【" signature "】您本次消费:" amount " 卡内剩余项目:" items " 卡内余额:" balance
// " 消费日期:" date "退订回复TD".
QString consumption_message(const QString& signature, const QString& amount, const QString& items,
                            const QString& balance, const QString& date);
