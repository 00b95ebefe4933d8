#pragma once
// The receipts of the member checkout and of spending points, ended by "\r\n" line by line; the stub
// and the printing are the checkout receipt's (printing/receipt_layout.h).
#include "checkout/cashier_store.h"
#include "sales/member_card_store.h"

struct MemberReceipt {
    QString store_name;
    QList<SaleLine> lines;
    MemberCardInfo card; // as the sale left it
    QString balance_part, cash_due, total;
    QString time_text, operator_name;
};
QString member_checkout_receipt_text(const MemberReceipt& receipt);

struct PointsReceipt {
    QString store_name, card_number, current_points, points, time_text, operator_name;
};
QString points_receipt_text(const PointsReceipt& receipt);
