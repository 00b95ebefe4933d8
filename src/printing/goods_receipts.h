#pragma once
// The texts of the goods receipts: the supermarket sale and the outbound form "商品出库单".
#include "goods/goods_sale_store.h"
#include "goods/goods_store.h"

#include <QList>
#include <QString>

struct SupermarketReceipt {
    QString store_name;
    QList<CartLine> lines;
    bool online = true; // the online goods line carries "/" + unit price
    QString total;      // what was charged
    QString time_text;
    QString operator_name;
    QString card_number;   // a member sale: the card that paid; empty for a walk-in sale
    QString balance_after; // the card's balance after the sale
};

// The sale's receipt: the goods lines, for a member sale the card, the amount it paid and its balance
// left, then "本次消费:" and the frame's closing lines.
QString supermarket_receipt_text(const SupermarketReceipt& receipt);

QString outbound_form_text(const QString& store_name, const QList<OutboundLine>& lines, const QString& time_text,
                           const QString& operator_name);
